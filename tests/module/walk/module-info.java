/** A program that takes the library as a module, by its name. */
module example.walk {
    requires COM.vardlow.trovask;
}
