// fontconfig and pango keep their caches for the life of the process; the
// leak checker would report them at exit of every test that draws text.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\nleak:libpango\nleak:libglib\nleak:libgobject\nleak:libharfbuzz\n";
}
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}
