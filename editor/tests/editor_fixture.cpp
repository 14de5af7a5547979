/*
 * Hands the fake screen's memory to ReadScreenText, so tests can compare words.
 */
#include "editor_fixture.h"

#include "screen_text_reader.h"

namespace mozaiq::testing {

std::string EditorTest::TextAt(int row, int column, int length) {
  return ReadScreenText(pc.screen.Memory(), row, column, length);
}

}  // namespace mozaiq::testing
