// The test note kinds' class statics (options_fixture.hpp).
#include "tests/glossel/notes/options_x/options_fixture.hpp"

namespace options_test {
SO_NODE_SOURCE(NkOptionNote);
SO_NODE_SOURCE(NkProgramNote);
}  // namespace options_test
