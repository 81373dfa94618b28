/*
 * Looks up the English text of a Win32 error and formats it for the caller of FormatMessageA. The
 * request passes through fixed stages: the flags and language are checked, systemMessageText finds
 * the text, expandText fills in escapes and inserts, and wrapLines breaks it to a width if one was
 * asked for. The result is then copied to the caller's buffer or to a newly allocated block. A
 * stage that fails ends in failFormat, which sets the last error and returns 0.
 */
#include "ErrorText.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "../Api/Kernel.h"

namespace vorn::kernel {

namespace {

struct MessageText {
    DWORD code;
    std::string_view text;
};

// The texts are literals, so a view returned from this table stays valid for the whole run. Only
// the ERROR_MR_MID_NOT_FOUND text holds inserts; the others format without arguments.
constexpr MessageText kMessageTexts[] = {
    {ERROR_SUCCESS, "The operation completed successfully.\r\n"},
    {ERROR_INVALID_FUNCTION, "Incorrect function.\r\n"},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified.\r\n"},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified.\r\n"},
    {ERROR_TOO_MANY_OPEN_FILES, "The system cannot open the file.\r\n"},
    {ERROR_ACCESS_DENIED, "Access is denied.\r\n"},
    {ERROR_INVALID_HANDLE, "The handle is invalid.\r\n"},
    {ERROR_NOT_ENOUGH_MEMORY,
     "Not enough memory resources are available to process this command.\r\n"},
    {ERROR_INVALID_DATA, "The data is invalid.\r\n"},
    {ERROR_OUTOFMEMORY,
     "Not enough memory resources are available to complete this operation.\r\n"},
    {ERROR_INVALID_DRIVE, "The system cannot find the drive specified.\r\n"},
    {ERROR_NOT_SAME_DEVICE, "The system cannot move the file to a different disk drive.\r\n"},
    {ERROR_WRITE_PROTECT, "The media is write protected.\r\n"},
    {ERROR_NOT_READY, "The device is not ready.\r\n"},
    {ERROR_WRITE_FAULT, "The system cannot write to the specified device.\r\n"},
    {ERROR_READ_FAULT, "The system cannot read from the specified device.\r\n"},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning.\r\n"},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process.\r\n"},
    {ERROR_HANDLE_EOF, "Reached the end of the file.\r\n"},
    {ERROR_NOT_SUPPORTED, "The request is not supported.\r\n"},
    {ERROR_FILE_EXISTS, "The file exists.\r\n"},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect.\r\n"},
    {ERROR_BROKEN_PIPE, "The pipe has been ended.\r\n"},
    {ERROR_DISK_FULL, "There is not enough space on the disk.\r\n"},
    {ERROR_CALL_NOT_IMPLEMENTED, "This function is not supported on this system.\r\n"},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small.\r\n"},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {ERROR_MOD_NOT_FOUND, "The specified module could not be found.\r\n"},
    {ERROR_PROC_NOT_FOUND, "The specified procedure could not be found.\r\n"},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty.\r\n"},
    {ERROR_DISCARDED, "The segment is already discarded and cannot be locked.\r\n"},
    {ERROR_NOT_LOCKED, "The segment is already unlocked.\r\n"},
    {ERROR_BUSY, "The requested resource is in use.\r\n"},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists.\r\n"},
    {ERROR_MORE_DATA, "More data is available.\r\n"},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long.\r\n"},
    {ERROR_DIRECTORY, "The directory name is invalid.\r\n"},
    {ERROR_NOT_OWNER, "Attempt to release mutex not owned by caller.\r\n"},
    {ERROR_MR_MID_NOT_FOUND,
     "The system cannot find message text for message number 0x%1 in the message file for "
     "%2.\r\n"},
    {ERROR_INVALID_FLAGS, "Invalid flags.\r\n"},
    {ERROR_SERVICE_NOT_ACTIVE, "The service has not been started.\r\n"},
    {ERROR_NO_ASSOCIATION,
     "No application is associated with the specified file for this operation.\r\n"},
    {ERROR_NOT_FOUND, "Element not found.\r\n"},
    {ERROR_INVALID_WINDOW_HANDLE, "Invalid window handle.\r\n"},
    {ERROR_INVALID_MENU_HANDLE, "Invalid menu handle.\r\n"},
    {ERROR_INVALID_CURSOR_HANDLE, "Invalid cursor handle.\r\n"},
    {ERROR_TLW_WITH_WSCHILD, "Cannot create a top-level child window.\r\n"},
    {ERROR_CANNOT_FIND_WND_CLASS, "Cannot find window class.\r\n"},
    {ERROR_WINDOW_OF_OTHER_THREAD, "Invalid window; it belongs to other thread.\r\n"},
    {ERROR_CLASS_ALREADY_EXISTS, "Class already exists.\r\n"},
    {ERROR_CLASS_DOES_NOT_EXIST, "Class does not exist.\r\n"},
    {ERROR_CLASS_HAS_WINDOWS, "Class still has open windows.\r\n"},
    {ERROR_INVALID_INDEX, "Invalid index.\r\n"},
    {ERROR_CLIPBOARD_NOT_OPEN, "Thread does not have a clipboard open.\r\n"},
    {ERROR_INVALID_ICON_HANDLE, "Invalid icon handle.\r\n"},
    {ERROR_CONTROL_ID_NOT_FOUND, "Control ID not found.\r\n"},
    {ERROR_TIMEOUT, "This operation returned because the timeout period expired.\r\n"},
    {ERROR_RESOURCE_NAME_NOT_FOUND,
     "The specified resource name cannot be found in the image file.\r\n"},
    {ERROR_RESOURCE_LANG_NOT_FOUND,
     "The specified resource language ID cannot be found in the image file.\r\n"},
    {ERROR_NOT_ENOUGH_QUOTA, "Not enough quota is available to process this command.\r\n"},
};

// The upper half of an HRESULT that carries a Win32 code: failure bit set, facility 7.
constexpr DWORD kWin32Facility = 0x80070000;

}  // namespace

std::optional<std::string_view> systemMessageText(DWORD code) {
    // 0x80070005 becomes 5, ERROR_ACCESS_DENIED. An HRESULT of another facility keeps all its bits
    // and so is looked up as it stands.
    if ((code & 0xFFFF0000) == kWin32Facility) {
        code &= 0xFFFF;
    }
    for (const MessageText& entry : kMessageTexts) {
        if (entry.code == code) {
            return entry.text;
        }
    }
    return std::nullopt;
}

}  // namespace vorn::kernel

namespace {

// The width mask is part of the set because the width travels in the low byte of the flags. A bit
// outside this set makes FormatMessageA refuse the call.
constexpr DWORD kKnownFlags = FORMAT_MESSAGE_MAX_WIDTH_MASK | FORMAT_MESSAGE_ALLOCATE_BUFFER |
                              FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_FROM_STRING |
                              FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
                              FORMAT_MESSAGE_ARGUMENT_ARRAY;

// The system's texts are English only; these are the ids that choose them.
bool isEnglishLanguage(DWORD languageId) {
    // The sublanguage counts too: US English (0x0409) is accepted, British English (0x0809) is
    // not.
    switch (languageId) {
        case MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL):
        case MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT):
        case MAKELANGID(LANG_NEUTRAL, SUBLANG_SYS_DEFAULT):
        case MAKELANGID(LANG_ENGLISH, SUBLANG_NEUTRAL):
        case MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US): return true;
        default: return false;
    }
}

// Where the strings for %1..%99 come from. The system's texts take strings only.
class InsertArguments {
public:
    // Keeps the caller's pointer rather than a copy of the arguments, so the object must not
    // outlive the FormatMessageA call it serves.
    InsertArguments(DWORD flags, va_list* arguments) : flags_(flags), arguments_(arguments) {}

    // Gives the raw slot of insert number, counted from 1. Nothing comes back when the caller
    // passed no arguments; the zero test keeps number - 1 from wrapping below.
    std::optional<DWORD_PTR> get(unsigned number) const {
        if (arguments_ == nullptr || number == 0) {
            return std::nullopt;
        }
        // With this flag the caller passes a plain array cast to va_list*, so %1 is element 0 and
        // va_arg must not touch it.
        if ((flags_ & FORMAT_MESSAGE_ARGUMENT_ARRAY) != 0) {
            return reinterpret_cast<const DWORD_PTR*>(arguments_)[number - 1];
        }
        // Each argument takes one pointer-sized slot, as on 64-bit Windows; a copy leaves the
        // caller's list where it was, so an insert can be used twice.
        va_list walk;
        va_copy(walk, *arguments_);
        DWORD_PTR value = 0;
        // A va_list can only be read forwards: for %3 the loop reads three slots and keeps the
        // last.
        for (unsigned i = 0; i < number; ++i) {
            value = va_arg(walk, DWORD_PTR);
        }
        va_end(walk);
        return value;
    }

private:
    DWORD flags_;
    va_list* arguments_;
};

// Expands the escapes and inserts of a message text. With a width, the text's own line breaks
// become spaces and only %n breaks a line.
std::optional<std::string> expandText(std::string_view text, bool ignoreInserts, bool joinLines,
                                      const InsertArguments& arguments) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        // Tested before the escapes, so joining also happens when inserts are ignored. "Access is
        // denied.\r\n" becomes "Access is denied. ", with a space at the end.
        if (joinLines && text.substr(i).starts_with("\r\n")) {
            out += ' ';
            i += 2;
            continue;
        }
        // Ignoring inserts leaves every escape as written, %n and %0 included. A "%" that ends the
        // text has nothing to escape and is copied too.
        if (text[i] != '%' || ignoreInserts || i + 1 == text.size()) {
            out += text[i++];
            continue;
        }
        char escape = text[i + 1];
        i += 2;
        if (escape >= '1' && escape <= '9') {
            unsigned number = static_cast<unsigned>(escape - '0');
            // An insert number has two digits at most: "%123" is insert 12 followed by the
            // character 3.
            if (i < text.size() && text[i] >= '0' && text[i] <= '9') {
                number = number * 10 + static_cast<unsigned>(text[i++] - '0');
            }
            // A missing argument fails the whole message, since nothing sensible could stand in
            // its place.
            std::optional<DWORD_PTR> value = arguments.get(number);
            if (!value) {
                return std::nullopt;
            }
            // The slot must hold a pointer to a NUL-ended string. Its text goes straight to out,
            // so a "%" inside it is not expanded again.
            const char* inserted = reinterpret_cast<const char*>(*value);
            out += inserted == nullptr ? "(null)" : inserted;
            continue;
        }
        switch (escape) {
            case '0': return out;  // ends the message without its closing line break
            case 'n': out += "\r\n"; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            default: out += escape; break;  // "%%", "% ", "%.", "%!" and the like
        }
    }
    return out;
}

// Breaks each line at spaces so that none is longer than width; a longer word is cut.
std::string wrapLines(std::string_view text, std::size_t width) {
    // The width must not be zero, or the cutting of words would never advance; FormatMessageA
    // calls this only for a nonzero width. Width 10 turns "Access is denied. " into "Access
    // is\r\ndenied. ": after "Access is " the line is full, so its last space goes and "denied."
    // starts a new line.
    std::string out;
    std::size_t lineLength = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        // A line break in the text, such as one from %n, starts the count afresh.
        if (text.substr(i).starts_with("\r\n")) {
            out += "\r\n";
            lineLength = 0;
            i += 2;
            continue;
        }
        if (text[i] == ' ') {
            // Spaces that would pass the width are dropped, not carried over to the next line.
            if (lineLength < width) {
                out += ' ';
                ++lineLength;
            }
            ++i;
            continue;
        }
        std::size_t end = text.find_first_of(" \r", i);
        std::string_view word = text.substr(i, end == std::string_view::npos ? text.npos : end - i);
        i += word.size();
        while (!word.empty()) {
            // Cannot wrap below zero, because lineLength never passes width: spaces stop at it and
            // a word is added only where it fits or is cut.
            std::size_t room = width - lineLength;
            if (word.size() > room && lineLength > 0) {
                // Removes the spaces before a break, so that a wrapped line does not end in
                // blanks.
                while (!out.empty() && out.back() == ' ') {
                    out.pop_back();
                }
                out += "\r\n";
                lineLength = 0;
                continue;
            }
            // Only a word at the start of a line can be longer than the room. At width 5,
            // "abcdefgh" gives "abcde", then a break, then "fgh".
            std::size_t take = std::min(word.size(), width);
            out += word.substr(0, take);
            lineLength += take;
            word.remove_prefix(take);
        }
    }
    return out;
}

DWORD failFormat(DWORD error, DWORD flags, LPSTR buffer) {
    // With this flag the buffer argument is really the address of a pointer. Clearing it keeps a
    // caller that ignores the result from using or freeing a stale address.
    if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0 && buffer != nullptr) {
        *reinterpret_cast<LPSTR*>(buffer) = nullptr;
    }
    SetLastError(error);
    return 0;
}

}  // namespace

DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID /*lpSource*/, DWORD dwMessageId,
                            DWORD dwLanguageId, LPSTR lpBuffer, DWORD nSize, va_list* Arguments) {
    // Messages from strings and from modules' own tables are not offered by the layer.
    constexpr DWORD kOtherSources = FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE;
    // The null test belongs with the flag tests because both ways of returning the text write
    // through lpBuffer; failFormat checks the pointer again before it clears anything.
    if (lpBuffer == nullptr || (dwFlags & ~kKnownFlags) != 0 || (dwFlags & kOtherSources) != 0 ||
        (dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) == 0) {
        return failFormat(ERROR_INVALID_PARAMETER, dwFlags, lpBuffer);
    }
    if (!isEnglishLanguage(dwLanguageId)) {
        return failFormat(ERROR_RESOURCE_LANG_NOT_FOUND, dwFlags, lpBuffer);
    }
    std::optional<std::string_view> text = vorn::kernel::systemMessageText(dwMessageId);
    if (!text) {
        return failFormat(ERROR_MR_MID_NOT_FOUND, dwFlags, lpBuffer);
    }
    // Zero keeps the text's own line breaks. The full mask (255) joins the lines without wrapping,
    // and 1 to 254 join them and then wrap at that many characters.
    DWORD width = dwFlags & FORMAT_MESSAGE_MAX_WIDTH_MASK;
    std::optional<std::string> message =
        expandText(*text, (dwFlags & FORMAT_MESSAGE_IGNORE_INSERTS) != 0, width != 0,
                   InsertArguments(dwFlags, Arguments));
    // Happens only when an insert has no argument list to read from.
    if (!message) {
        return failFormat(ERROR_INVALID_PARAMETER, dwFlags, lpBuffer);
    }
    if (width != 0 && width != FORMAT_MESSAGE_MAX_WIDTH_MASK) {
        *message = wrapLines(*message, width);
    }
    DWORD length = static_cast<DWORD>(message->size());
    if ((dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
        // nSize is the least the caller wants allocated.
        SIZE_T bytes = std::max<SIZE_T>(static_cast<SIZE_T>(length) + 1, nSize);
        // The block passes to the caller, who releases it with LocalFree. "Access is denied.\r\n"
        // has 19 characters, so nSize 0 allocates 20 bytes and nSize 100 allocates 100, the rest
        // zero.
        auto* block = static_cast<LPSTR>(LocalAlloc(LMEM_FIXED | LMEM_ZEROINIT, bytes));
        if (block == nullptr) {
            return failFormat(ERROR_NOT_ENOUGH_MEMORY, dwFlags, lpBuffer);
        }
        std::memcpy(block, message->c_str(), static_cast<std::size_t>(length) + 1);
        *reinterpret_cast<LPSTR*>(lpBuffer) = block;
        return length;
    }
    // The closing NUL needs room as well: a text of 19 characters fails with nSize 19 and fits
    // with 20. A buffer that is too small is left unwritten, not filled with a shortened text.
    if (static_cast<std::size_t>(length) + 1 > nSize) {
        return failFormat(ERROR_INSUFFICIENT_BUFFER, dwFlags, lpBuffer);
    }
    std::memcpy(lpBuffer, message->c_str(), static_cast<std::size_t>(length) + 1);
    // The count leaves out the NUL, although the copy above includes it.
    return length;
}
