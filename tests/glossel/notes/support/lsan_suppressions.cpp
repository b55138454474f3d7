// Leak-checker suppressions and options of the notes test programs: what Coin, Xt and
// Motif allocate once per process and never free (Coin's database fields,
// Xt's and Motif's class and resource records).
extern "C" const char *__lsan_default_suppressions() {
  return "leak:libCoin.so\nleak:libXt.so\nleak:libXm.so\nleak:libX11.so\n"
         // Coin's text nodes load fontconfig's configuration once.
         "leak:libfontconfig.so\n";
}

// Children whose stderr a test compares exactly must not get the list of
// suppressions used appended to it.
extern "C" const char *__lsan_default_options() { return "print_suppressions=0"; }
