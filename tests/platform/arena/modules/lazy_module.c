/* A module for the qeldladd tests: it calls a function that nothing
 * defines, so only lazy binding loads it, and it exports a symbol the
 * tests look up globally. */
extern int arena_test_undefined_function(void);

int arena_test_module_value(void) { return 42; }

int arena_test_module_calls_missing(void) { return arena_test_undefined_function(); }
