// fontconfig keeps a cache it never frees; the font machinery of the window
// is not ours to fix, so the leak check leaves that library out.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }
