// Keys as the layer knows them: an X key event's Windows virtual-key code, and the text a key
// press typed as the layer takes it. The text itself comes from the keyboard layout and the
// input method (X11InputMethod); this is the rest.
#pragma once

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../../Api/Types.h"

namespace vorn::host {

// The virtual key of a key, as Windows names it: letters, digits, named keys and the keypad by
// the keysym the key has (unshifted, in the first layout; the keypad's as typed, which follows
// Num Lock), other keys by where they stand on a PC keyboard (keycode, an evdev code plus 8), so
// that a key of any layout that types punctuation has a VK_OEM_ code. 0: a key with no code.
UINT virtualKeyOf(KeySym unshifted, KeySym typed, unsigned keycode);
UINT virtualKeyOf(XKeyEvent& event);

// The keysym of a key press with its modifiers, as the layout has it.
KeySym keysymOf(XKeyEvent& event);

// The text a key press typed, given in UTF-8, as the layer passes it on: the characters, less
// NUL and the DEL that X gives the Delete key, which types nothing on Windows.
std::u32string typedText(KeySym keysym, std::string_view utf8);

// The character of a keysym, 0 for one that stands for none: Latin-1 keysyms are their code
// points, Unicode keysyms carry theirs above 0x01000000.
char32_t characterOfKeysym(KeySym keysym);

// What a key press types without an input method, in UTF-8: XLookupString's ASCII (which has
// Control applied: Control+A is 0x01), else the character of its keysym.
std::string layoutText(XKeyEvent& event);
std::string layoutText(KeySym keysym, std::string_view looked);

// The keys held down and the virtual key each went down as, so that a key goes up as it went
// down; a release whose press the program never saw (the input method took it) is dropped.
class PressedKeys {
public:
    void press(unsigned keycode, UINT virtualKey);
    std::optional<UINT> release(unsigned keycode);

private:
    std::vector<std::pair<unsigned, UINT>> held_;
};

}  // namespace vorn::host
