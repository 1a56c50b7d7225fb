// The sanitizers' options for every test program, built in: CTest hands a
// test only the first variable of an environment list that the test
// discovery writes out, so options given as variables there never arrived.
// A variable set by hand still overrides these.

extern "C" {

const char *__asan_default_options();
const char *__lsan_default_options();
const char *__ubsan_default_options();

const char *__asan_default_options() { return "detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1"; }

// Caches that system libraries keep for the life of the process are listed
// in the suppressions file; a leak of the program's own objects is always
// reported.
const char *__lsan_default_options() { return "suppressions=" TARVIX_LSAN_SUPPRESSIONS; }

const char *__ubsan_default_options() { return "print_stacktrace=1:halt_on_error=1"; }
}
