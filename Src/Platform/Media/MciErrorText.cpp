// mciGetErrorStringA: the system's text of each MCI error the layer returns.
#include <algorithm>
#include <cstring>
#include <utility>

#include "../Api/MMSystem.h"

namespace {

// Searched from the top by code, so the order matters only if a code appears twice, when the first
// entry wins. A code without an entry is reported as unknown to the caller, so a new error needs
// its text here. Code 0 has one too, and success can be looked up like an error.
constexpr std::pair<MCIERROR, const char*> kTexts[] = {
    {0, "The specified command was carried out."},
    {MCIERR_INVALID_DEVICE_ID,
     "Invalid MCI device ID. Use the ID returned when opening the MCI device."},
    {MCIERR_UNRECOGNIZED_KEYWORD, "The driver cannot recognize the specified command parameter."},
    {MCIERR_UNRECOGNIZED_COMMAND, "The driver cannot recognize the specified command."},
    {MCIERR_HARDWARE,
     "There is a problem with your media device. Make sure it is working correctly or contact "
     "the device manufacturer."},
    {MCIERR_INVALID_DEVICE_NAME, "The specified device is not open or is not recognized by MCI."},
    {MCIERR_OUT_OF_MEMORY,
     "Your system does not have enough memory for this task. Quit one or more applications to "
     "increase available memory, and then try again."},
    {MCIERR_CANNOT_LOAD_DRIVER, "The specified device driver will not load properly."},
    {MCIERR_MISSING_PARAMETER, "The specified command requires a parameter. Please supply one."},
    {MCIERR_UNSUPPORTED_FUNCTION,
     "The MCI device you are using does not support the specified command."},
    {MCIERR_DEVICE_NOT_READY,
     "The device is not ready. Make sure there is a disc in the drive and try again."},
    {MCIERR_INTERNAL, "A problem occurred in initializing MCI. Try restarting Windows."},
    {MCIERR_OUTOFRANGE, "The specified parameter is out of range for the specified command."},
    {MCIERR_FLAGS_NOT_COMPATIBLE, "The specified parameters cannot be used together."},
    {MCIERR_DEVICE_TYPE_REQUIRED,
     "The specified device cannot be found. Make sure it is installed or that the device name "
     "is spelled correctly."},
    {MCIERR_MUST_USE_SHAREABLE,
     "The device is in use by another application. Use the shareable parameter with each open "
     "command."},
    {MCIERR_BAD_TIME_FORMAT,
     "The specified MCI time format is invalid. Check the documentation for valid formats."},
    {MCIERR_NULL_PARAMETER_BLOCK, "A null parameter block was passed to MCI."},
    {MCIERR_NONAPPLICABLE_FUNCTION, "The specified MCI command cannot be applied to this device."},
};

}  // namespace

BOOL WINAPI mciGetErrorStringA(MCIERROR error, LPSTR text, UINT size) {
    // Without room for even the terminator nothing is written. This also keeps size - 1 below from
    // wrapping round to a huge length.
    if (text == nullptr || size == 0) return FALSE;
    for (const auto& [code, message] : kTexts) {
        if (code != error) continue;
        // A buffer too small gets the text cut short, always terminated.
        size_t length = std::min<size_t>(std::strlen(message), size - 1);
        // The copy leaves out the terminator, which the next line adds. With a size of 10, "A null
        // parameter block..." becomes "A null pa", nine characters, and the zero goes into
        // text[9], the last byte.
        std::memcpy(text, message, length);
        text[length] = '\0';
        // A shortened text still counts as success; the caller is not told of the cut.
        return TRUE;
    }
    // An unknown code leaves an empty string, so a caller that ignores the result does not show
    // what the buffer held before.
    text[0] = '\0';
    return FALSE;
}
