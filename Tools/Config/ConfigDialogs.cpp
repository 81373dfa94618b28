/*
 * Runs three modal dialogs and reads their controls back into the model. Each Edit function makes
 * a copy and passes a pointer to it, or to a context around it, as the dialog's lParam; the dialog
 * procedure keeps that pointer in DWLP_USER, where ContextOf finds it for later messages. On OK
 * the typed values go through the checks of ConfigEdit: a complaint leaves the dialog open,
 * success fills the copy and ends the dialog. The caller's object is assigned only after an IDOK
 * result, so Cancel and a dialog that could not be created both leave it alone.
 */
#include "ConfigDialogs.h"

#include <vector>

#include "ConfigEdit.h"
#include "resource.h"

namespace vorn::config {

namespace {

// The launcher's MAX_PATH less its zero; a LOGFONTA face name less its zero.
constexpr WPARAM kTextLimit = 259;
constexpr WPARAM kFaceLimit = 31;

// Null until WM_INITDIALOG has stored the pointer, because a window's extra bytes start as zero.
// The cast is unchecked: T must be the type whose address that dialog's Edit function passed.
template <class T>
T* ContextOf(HWND dialog) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

// The range 0 to -1 selects the whole text of an edit control, so that typing replaces it.
void FocusItem(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    SetFocus(item);
    SendMessageA(item, EM_SETSEL, 0, -1);
}

// The message box borrows the dialog's own caption as its title, cut to 63 bytes if it is longer.
void Complain(HWND dialog, const std::string& text) {
    char title[64] = {};
    GetWindowTextA(dialog, title, sizeof title);
    MessageBoxA(dialog, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

// EM_LIMITTEXT restricts what the user can enter, not what SetDlgItemTextA sets. A longer stored
// text therefore appears whole and can come back longer than limit, which is why the checks on OK
// measure it again. Text after a zero byte is not shown.
void SetItem(HWND dialog, int id, const std::string& text, WPARAM limit) {
    SendDlgItemMessageA(dialog, id, EM_LIMITTEXT, limit, 0);
    SetDlgItemTextA(dialog, id, text.c_str());
}

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

// --- The category dialog ---

INT_PTR CALLBACK Category_DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            auto* category = reinterpret_cast<Category*>(lParam);
            SetItem(dialog, IDC_CATEGORY_NAME, category->name, kTextLimit);
            SetItem(dialog, IDC_CATEGORY_FOLDER, category->folder, kTextLimit);
            FocusItem(dialog, IDC_CATEGORY_NAME);
            // FALSE tells Windows that the focus has been set here; with TRUE it would move it to
            // the default control.
            return FALSE;
        }
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                Category* category = ContextOf<Category>(dialog);
                // Starting from the stored category brings its buttons along, so CheckCategory can
                // measure their launch paths under the new folder.
                Category edited = *category;
                edited.name = ItemText(dialog, IDC_CATEGORY_NAME);
                edited.folder = ItemText(dialog, IDC_CATEGORY_FOLDER);
                if (std::string wrong = CheckCategory(edited); !wrong.empty()) {
                    Complain(dialog, wrong);
                    // CheckCategory tests the name first, so with a name present the complaint
                    // concerns the folder or a path built on it.
                    FocusItem(dialog,
                              edited.name.empty() ? IDC_CATEGORY_NAME : IDC_CATEGORY_FOLDER);
                    return TRUE;
                }
                *category = std::move(edited);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

// --- The button dialog ---

struct ButtonContext {
    std::string folder;
    // Points to the copy in EditButton, which lives until the modal dialog has returned.
    Button* button;
};

// Both the path display and the OK branch read the items through here, so the path shown belongs
// to the same button that is checked.
Button TypedButton(HWND dialog) {
    return Button{ItemText(dialog, IDC_BUTTON_PREFIX), ItemText(dialog, IDC_BUTTON_NAME),
                  ItemText(dialog, IDC_BUTTON_SUFFIX)};
}

void ShowPath(HWND dialog) {
    const ButtonContext* context = ContextOf<ButtonContext>(dialog);
    if (context == nullptr) return;
    SetDlgItemTextA(dialog, IDC_BUTTON_PATH,
                    LaunchPath(context->folder, TypedButton(dialog)).c_str());
}

INT_PTR CALLBACK Button_DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            auto* context = reinterpret_cast<ButtonContext*>(lParam);
            SetItem(dialog, IDC_BUTTON_NAME, context->button->name, kTextLimit);
            SetItem(dialog, IDC_BUTTON_PREFIX, context->button->prefix, kTextLimit);
            SetItem(dialog, IDC_BUTTON_SUFFIX, context->button->suffix, kTextLimit);
            // Set last, so that the texts' EN_CHANGE find no context and the path is shown once.
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            ShowPath(dialog);
            FocusItem(dialog, IDC_BUTTON_NAME);
            return FALSE;
        }
        case WM_COMMAND:
            switch (LOWORD(wParam)) {
                case IDC_BUTTON_NAME:
                case IDC_BUTTON_PREFIX:
                case IDC_BUTTON_SUFFIX:
                    // Only a text change needs a new path; other notifications, such as a change
                    // of focus, are just marked as handled. Setting the path item does not lead
                    // back here, since its id is not among these cases.
                    if (HIWORD(wParam) == EN_CHANGE) ShowPath(dialog);
                    return TRUE;
                case IDOK: {
                    ButtonContext* context = ContextOf<ButtonContext>(dialog);
                    Button edited = TypedButton(dialog);
                    if (std::string wrong = CheckButton(context->folder, edited); !wrong.empty()) {
                        Complain(dialog, wrong);
                        // With a name present, the only complaint left is a launch path that is
                        // too long, so the focus goes to the first of its parts that can be edited
                        // here.
                        FocusItem(dialog,
                                  edited.name.empty() ? IDC_BUTTON_NAME : IDC_BUTTON_PREFIX);
                        return TRUE;
                    }
                    *context->button = std::move(edited);
                    EndDialog(dialog, IDOK);
                    return TRUE;
                }
                case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
                default: return FALSE;
            }
        default: return FALSE;
    }
}

// --- The box look dialog ---

struct LookContext {
    Header working;  // the three boxes as they stand in the dialog
    Box box = Box::Categories;
};

// Indexed by the value of Box. The ids must be consecutive and in this order, because
// Look_DialogProc computes the Box from the distance to the first id.
constexpr int kBoxIds[] = {IDC_LOOK_CATEGORIES, IDC_LOOK_APPS, IDC_LOOK_GLOBALS};
// Indexed by the value of Placement: ShowLook looks the id up by it and TypedLook casts the index
// back. The ids must also lie in the range from IDC_LOOK_ICONLEFT to IDC_LOOK_ICONABOVE, which
// CheckRadioButton clears before it sets one.
constexpr int kPlacementIds[] = {IDC_LOOK_ICONLEFT, IDC_LOOK_ICONRIGHT, IDC_LOOK_ICONBELOW,
                                 IDC_LOOK_ICONABOVE};

void ShowLook(HWND dialog, const BoxLook& look) {
    CheckDlgButton(dialog, IDC_LOOK_ICONS, look.icons ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_LOOK_CAPTIONS, look.captions ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_LOOK_SMALLICONS, look.smallIcons ? BST_CHECKED : BST_UNCHECKED);
    CheckRadioButton(dialog, IDC_LOOK_ICONLEFT, IDC_LOOK_ICONABOVE,
                     kPlacementIds[static_cast<int>(look.placement) & 3]);
    SetItem(dialog, IDC_LOOK_FACE, look.face, kFaceLimit);
    SetDlgItemInt(dialog, IDC_LOOK_SIZE, static_cast<UINT>(look.size.value_or(0)), FALSE);
    CheckDlgButton(dialog, IDC_LOOK_BOLD, look.bold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_LOOK_ITALIC, look.italic ? BST_CHECKED : BST_UNCHECKED);
    SetDlgItemTextA(dialog, IDC_LOOK_COLOUR, look.colour.c_str());
    // TRUE makes the number signed: a gap of -2 goes through UINT with its bits unchanged and is
    // shown as -2.
    SetDlgItemInt(dialog, IDC_LOOK_LINEGAP, static_cast<UINT>(look.lineGap.value_or(0)), TRUE);
}

// The start value matters only for the placement, which stays as it was if no placement button is
// checked; the other fields are overwritten from the controls.
BoxLook TypedLook(HWND dialog, const BoxLook& was) {
    BoxLook look = was;
    look.icons = Checked(dialog, IDC_LOOK_ICONS);
    look.captions = Checked(dialog, IDC_LOOK_CAPTIONS);
    look.smallIcons = Checked(dialog, IDC_LOOK_SMALLICONS);
    for (int i = 0; i < 4; ++i) {
        if (Checked(dialog, kPlacementIds[i])) look.placement = static_cast<Placement>(i);
    }
    look.face = ItemText(dialog, IDC_LOOK_FACE);
    BOOL translated = FALSE;
    // GetDlgItemInt returns 0 both for a typed 0 and for text that is no number; translated tells
    // them apart. Values above 0x7FFFFFFF do not fit an int and count as not a number too.
    UINT size = GetDlgItemInt(dialog, IDC_LOOK_SIZE, &translated, FALSE);
    look.size = translated && size <= 0x7FFFFFFFu ? std::optional<int>(static_cast<int>(size))
                                                  : std::nullopt;
    look.bold = Checked(dialog, IDC_LOOK_BOLD);
    look.italic = Checked(dialog, IDC_LOOK_ITALIC);
    look.colour = ItemText(dialog, IDC_LOOK_COLOUR);
    UINT gap = GetDlgItemInt(dialog, IDC_LOOK_LINEGAP, &translated, TRUE);
    look.lineGap = translated ? std::optional<int>(static_cast<int>(gap)) : std::nullopt;
    return look;
}

// Keeps what the dialog shows for the current box; false, after saying why, when it is wrong.
bool TakeLook(HWND dialog, LookContext& context) {
    // A reference into the working header, so a successful ApplyLook is kept there at once. After
    // a complaint the style is unchanged, and the controls still hold what the user typed.
    BoxStyle& style = StyleOf(context.working, context.box);
    std::string wrong = ApplyLook(style, TypedLook(dialog, LookOf(style)));
    if (!wrong.empty()) {
        Complain(dialog, wrong);
        return false;
    }
    return true;
}

// One set of controls serves all three boxes. The working header holds the values of the boxes not
// on display, and context->box says which one the controls belong to.
INT_PTR CALLBACK Look_DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            auto* context = reinterpret_cast<LookContext*>(lParam);
            CheckRadioButton(dialog, IDC_LOOK_CATEGORIES, IDC_LOOK_GLOBALS,
                             kBoxIds[static_cast<int>(context->box)]);
            ShowLook(dialog, LookOf(StyleOf(context->working, context->box)));
            return TRUE;
        }
        case WM_COMMAND: {
            LookContext* context = ContextOf<LookContext>(dialog);
            if (context == nullptr) return FALSE;
            int id = LOWORD(wParam);
            if (id >= IDC_LOOK_CATEGORIES && id <= IDC_LOOK_GLOBALS) {
                Box chosen = static_cast<Box>(id - IDC_LOOK_CATEGORIES);
                if (HIWORD(wParam) != BN_CLICKED || chosen == context->box) return TRUE;
                // Must run before context->box changes, or the values typed for the old box would
                // be written into the new one. If they are refused, Windows may already have moved
                // the radio button, so it is set back to the old box.
                if (!TakeLook(dialog, *context)) {
                    CheckRadioButton(dialog, IDC_LOOK_CATEGORIES, IDC_LOOK_GLOBALS,
                                     kBoxIds[static_cast<int>(context->box)]);
                    return TRUE;
                }
                context->box = chosen;
                CheckRadioButton(dialog, IDC_LOOK_CATEGORIES, IDC_LOOK_GLOBALS, id);
                ShowLook(dialog, LookOf(StyleOf(context->working, context->box)));
                return TRUE;
            }
            if (id == IDOK) {
                // Only the box on display is still to be taken; the others were taken when the
                // user switched away from them.
                if (TakeLook(dialog, *context)) EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (id == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
        }
        default: return FALSE;
    }
}

}  // namespace

std::string ItemText(HWND dialog, int id) {
    // The length may be larger than the text really is, so the string is built from the count that
    // GetDlgItemTextA returns. The buffer has one byte more for the terminating zero.
    int length = GetWindowTextLengthA(GetDlgItem(dialog, id));
    if (length <= 0) return "";
    std::vector<char> buffer(static_cast<std::size_t>(length) + 1);
    UINT got = GetDlgItemTextA(dialog, id, buffer.data(), length + 1);
    return std::string(buffer.data(), got);
}

bool EditCategory(HWND owner, Category& category) {
    Category copy = category;
    // A null module means the executable itself holds the dialog template.
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_CATEGORY), owner,
                                     Category_DialogProc, reinterpret_cast<LPARAM>(&copy));
    if (result != IDOK) return false;
    category = std::move(copy);
    return true;
}

bool EditButton(HWND owner, const std::string& folder, Button& button) {
    Button copy = button;
    ButtonContext context{folder, &copy};
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_BUTTON), owner,
                                     Button_DialogProc, reinterpret_cast<LPARAM>(&context));
    if (result != IDOK) return false;
    button = std::move(copy);
    return true;
}

bool EditBoxLook(HWND owner, Header& header) {
    // The context has its own copy of the whole header, so Cancel also drops changes to boxes that
    // were already accepted while switching.
    LookContext context{header, Box::Categories};
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(IDD_BOXLOOK), owner, Look_DialogProc,
                                     reinterpret_cast<LPARAM>(&context));
    if (result != IDOK) return false;
    header = context.working;
    return true;
}

}  // namespace vorn::config
