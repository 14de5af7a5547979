// What went wrong, on standard error: one line per error in the form
// "karvel: NAME: reason", and a hint line for the usual picture mistakes.
// Standard output keeps the prompts and messages alone.
#pragma once

#include <optional>
#include <string_view>

namespace karvel {

void reportError(std::string_view name, std::string_view reason);
void reportHint(std::string_view text);
// What a user most likely mistyped or did not expect; the run goes on.
void reportWarning(std::string_view name, std::string_view reason);

// The GIF header did not begin with "GIF87a".
void reportNotGif87a(const unsigned char* signature);
// The colour table size field gave neither 16 nor 256 colours.
void reportColourCount(unsigned colours);
// Only the top-left 256x256 pixels of a larger picture are converted; the
// hint's command makes `output` of it.
void hintLargePicture(std::string_view output = "GIF87:out.gif");
// A PNG picture beyond `largest` pixels a side.
void reportPngTooLarge(int width, int height, int largest);
// A PNG picture of more than 256 colours in its top-left 256x256.
void reportPngColours(int colours);

// The decoder filled fewer rows than the picture has (up to 256), cut its
// last row short, or the file ended before its data did.
void warnIfDataEndedEarly();
// The palette answer for `filename` when it was not a number 1 to 8:
// `typed` is the number read, nothing when none could be read, and `used`
// the palette taken instead.
void warnPaletteAnswer(std::optional<long> typed, long used);
// `filename` was named from gifFilename up to a '.' in a folder name.
void warnOutputNamedFromFolder();
// A 256-colour picture's COL or SET file named by a bare number, most
// likely a palette answer that no question asked for.
void warnBareNumberName(std::string_view answer);

}  // namespace karvel
