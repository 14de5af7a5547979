// What went wrong, on standard error: one line per error in the form
// "karvel: NAME: reason", and a hint line for the usual picture mistakes.
// Standard output keeps the prompts and messages alone.
#pragma once

#include <string_view>

namespace karvel {

void reportError(std::string_view name, std::string_view reason);
void reportHint(std::string_view text);

// The GIF header did not begin with "GIF87a".
void reportNotGif87a(const unsigned char* signature);
// The colour table size field gave neither 16 nor 256 colours.
void reportColourCount(unsigned colours);
// Only the top-left 256x256 pixels of a larger picture are converted.
void hintLargePicture();

}  // namespace karvel
