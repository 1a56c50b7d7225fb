// Defaults of the address sanitizer for every fuzz target.
//
// Recording where each block was allocated and freed cost more than half of
// a run's time (the program's lines and packets live in many small Qt
// strings), and the large quarantine made each input touch fresh pages.
// Inputs are short and end with everything freed, so a small quarantine
// still catches a use after free within an input. To see where the block of
// a reported fault came from, run the crashing input again with
// ASAN_OPTIONS=malloc_context_size=30 (the environment overrides these).
extern "C" const char *__asan_default_options()
{
    return "malloc_context_size=0:quarantine_size_mb=16";
}
