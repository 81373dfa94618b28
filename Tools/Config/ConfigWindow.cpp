/*
 * Shows a dialog over one configuration held in memory and writes it to disk on request.
 * RunConfigWindow owns the WindowState and the message loop; the dialog keeps a pointer to that
 * state, and Config_DialogProc hands its commands to Command. Command offers them to ListCommand
 * first, then treats the bar and tool controls and the push buttons. List edits change the vectors
 * and selections in the state, after which ShowLists redraws the boxes from them, so the state
 * leads and the boxes follow. Close compares the working copy with the one last read or saved to
 * decide whether to ask.
 */
#include "ConfigWindow.h"

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "ConfigDialogs.h"
#include "ConfigEdit.h"
#include "ConfigImport.h"
#include "ConfigReload.h"
#include "ConfigStore.h"
#include "OlderFiles.h"
#include "resource.h"

namespace vorn::config {

namespace {

constexpr const char* kTitle = "Vornbar Configuration";
constexpr const char* kDataFile = "VORNData.Cfg";
constexpr const char* kToolFile = "VORNTool.Cfg";

// The three lists, in the order of their ids.
enum List { kCategoryList, kButtonList, kGlobalList, kListCount };
// Indexed by List, so the order must match the enum. An id is also the base of its list's buttons:
// base + IDC_LIST_ADD, base + IDC_LIST_EDIT and so on.
constexpr int kListIds[kListCount] = {IDC_CATEGORIES, IDC_BUTTONS, IDC_GLOBALS};

struct Switch {
    int id;
    std::uint32_t flag;
};
constexpr Switch kSwitches[] = {
    {IDC_AUTOHIDE, kBarAutoHide}, {IDC_ONTOP, kBarOnTop}, {IDC_LOCKED, kBarLocked}};

struct ToolBox {
    int id;
    Tool tool;
};
constexpr ToolBox kTools[] = {{IDC_TOOL_CD, Tool::CdPlayer},
                              {IDC_TOOL_HISTORY, Tool::RecentDocuments},
                              {IDC_TOOL_PHONE, Tool::PhoneDialer}};

// Lives on the stack of RunConfigWindow, which outlasts the dialog's use of it; the dialog stores
// its address in DWLP_USER.
struct WindowState {
    Configuration config;
    Configuration saved;   // as the files hold it, or the default when they could not be read
    bool damaged = false;  // the data file is damaged and has not been replaced
    std::optional<HWND> launcher;
    // One selection per list, indexed by List. The one for kButtonList counts within the selected
    // category, so it loses its meaning when another category is selected.
    std::array<Selection, kListCount> selection{};
};

WindowState& StateOf(HWND dialog) {
    // The pointer is null until WM_INITDIALOG has stored it, so a caller must test for that before
    // it asks for the reference.
    return *reinterpret_cast<WindowState*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

bool Checked(HWND dialog, int id) {
    return IsDlgButtonChecked(dialog, id) == BST_CHECKED;
}

void Check(HWND dialog, int id, bool on) {
    CheckDlgButton(dialog, id, on ? BST_CHECKED : BST_UNCHECKED);
}

// The selected category, when there is one.
Category* CurrentCategory(WindowState& state) {
    // Checks the index against the present size first, since the selection may be empty or left
    // over from a longer list. The pointer goes into the vector: do not keep it across an
    // insertion or removal.
    Selection at = ValidSelection(state.config.categories, state.selection[kCategoryList]);
    return at ? &state.config.categories[*at] : nullptr;
}

// The buttons a list shows; none for the category's buttons without a category.
std::vector<Button>* ButtonsOf(WindowState& state, List list) {
    // Not meant for kCategoryList: whatever is not kGlobalList gets the selected category's
    // buttons. The callers therefore handle the category list before they come here.
    if (list == kGlobalList) return &state.config.globals;
    Category* category = CurrentCategory(state);
    return category != nullptr ? &category->buttons : nullptr;
}

std::size_t CountOf(WindowState& state, List list) {
    if (list == kCategoryList) return state.config.categories.size();
    std::vector<Button>* buttons = ButtonsOf(state, list);
    return buttons != nullptr ? buttons->size() : 0;
}

std::vector<std::string> Captions(WindowState& state, List list) {
    std::vector<std::string> captions;
    if (list == kCategoryList) {
        for (const Category& category : state.config.categories) captions.push_back(category.name);
    } else if (std::vector<Button>* buttons = ButtonsOf(state, list)) {
        for (const Button& button : *buttons) captions.push_back(button.name);
    }
    return captions;
}

void FillList(HWND dialog, WindowState& state, List list) {
    HWND box = GetDlgItem(dialog, kListIds[list]);
    // The indexes that LB_GETCURSEL returns are used directly on the vectors, so the box must keep
    // the order of insertion and not sort its strings.
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    for (const std::string& caption : Captions(state, list)) {
        SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    }
    Selection& selected = state.selection[list];
    // Drops a selection past the end, for example index 2 when two items are left. For the
    // category list this also changes what CurrentCategory returns afterwards.
    if (selected && *selected >= CountOf(state, list)) selected.reset();
    // All bits set is -1, which tells the list box to select nothing.
    SendMessageA(box, LB_SETCURSEL, selected ? static_cast<WPARAM>(*selected) : ~WPARAM{0}, 0);
}

void Enable(HWND dialog, int id, bool on) {
    HWND item = GetDlgItem(dialog, id);
    // Must come before EnableWindow: a disabled control that kept the focus would leave key
    // presses without a receiver. The rounding finds the list only if its id is a multiple of ten
    // and the button's offset is below ten: 123 - 123 % 10 gives 120.
    if (!on && GetFocus() == item) {
        // Keeps the keyboard in the window: the focus goes back to the list.
        SetFocus(GetDlgItem(dialog, id - id % 10));
    }
    EnableWindow(item, on ? TRUE : FALSE);
}

void EnableListButtons(HWND dialog, WindowState& state) {
    for (int list = 0; list < kListCount; ++list) {
        std::size_t count = CountOf(state, static_cast<List>(list));
        Selection at = state.selection[list];
        bool chosen = at && *at < count;
        int base = kListIds[list];
        // Adding needs no selection, but a new category button needs a category to go into.
        Enable(dialog, base + IDC_LIST_ADD, list != kButtonList || CurrentCategory(state));
        Enable(dialog, base + IDC_LIST_EDIT, chosen);
        Enable(dialog, base + IDC_LIST_REMOVE, chosen);
        // The tests of chosen come first because they guard the dereference. With three items and
        // index 2, Up is enabled, and Down is not, as 2 + 1 < 3 fails.
        Enable(dialog, base + IDC_LIST_UP, chosen && *at > 0);
        Enable(dialog, base + IDC_LIST_DOWN, chosen && *at + 1 < count);
    }
}

// Leaves the enabled state of the list buttons alone; SelectCategory and ShowLists call
// EnableListButtons after it.
void ShowButtonsOfCategory(HWND dialog, WindowState& state) {
    Category* category = CurrentCategory(state);
    std::string label = category != nullptr ? "Buttons of " + category->name + ":" : "Buttons:";
    SetDlgItemTextA(dialog, IDC_BUTTONS_LABEL, label.c_str());
    FillList(dialog, state, kButtonList);
}

void ShowLists(HWND dialog, WindowState& state) {
    // The categories go first: FillList may clear their selection, and the label and the buttons
    // shown next depend on it. The enabling comes last, when the selections are settled.
    FillList(dialog, state, kCategoryList);
    ShowButtonsOfCategory(dialog, state);
    FillList(dialog, state, kGlobalList);
    EnableListButtons(dialog, state);
}

// Any of the four edges: at the top or the bottom the launcher lays the bar out across the
// screen.
void ShowBar(HWND dialog, const WindowState& state) {
    Edge edge = EdgeOf(state.config.header);
    // The radio buttons' ids must be consecutive and in the order of Edge, as the id is the first
    // one plus the edge's value. Command does the reverse sum.
    CheckRadioButton(dialog, IDC_EDGE_RIGHT, IDC_EDGE_BOTTOM,
                     IDC_EDGE_RIGHT + static_cast<int>(edge));
    for (const Switch& s : kSwitches) Check(dialog, s.id, BarSwitch(state.config.header, s.flag));
    for (const ToolBox& t : kTools) Check(dialog, t.id, ToolOn(state.config, t.tool));
}

Selection FirstOf(std::size_t count) {
    return count != 0 ? Selection(0) : std::nullopt;
}

void SelectCategory(HWND dialog, WindowState& state, Selection at) {
    // Set before ButtonsOf is called, which looks up the category through this selection. The
    // button selection then restarts at the first button, or at none. The category box itself is
    // not redrawn here.
    state.selection[kCategoryList] = at;
    std::vector<Button>* buttons = ButtonsOf(state, kButtonList);
    state.selection[kButtonList] = FirstOf(buttons != nullptr ? buttons->size() : 0);
    ShowButtonsOfCategory(dialog, state);
    EnableListButtons(dialog, state);
}

bool ConfirmRemoval(HWND dialog, const Category& category) {
    // An empty category goes without a question, since no buttons are lost with it.
    if (category.buttons.empty()) return true;
    std::string question = "Remove the category \"" + category.name + "\" and its " +
                           std::to_string(category.buttons.size()) +
                           (category.buttons.size() == 1 ? " button?" : " buttons?");
    return MessageBoxA(dialog, question.c_str(), kTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void AddItem(HWND dialog, WindowState& state, List list) {
    Selection& selected = state.selection[list];
    if (list == kCategoryList) {
        // Filled in as a local, so cancelling the dialog leaves the configuration as it was.
        Category category;
        if (!EditCategory(dialog, category)) return;
        // InsertItem is an argument and so runs before SelectCategory starts; the new category is
        // in the vector by the time its buttons are counted.
        SelectCategory(dialog, state,
                       InsertItem(state.config.categories, selected, std::move(category)));
    } else if (std::vector<Button>* buttons = ButtonsOf(state, list)) {
        Category* category = CurrentCategory(state);
        // The category's folder is handed to the button dialog; a global button belongs to no
        // category and gets an empty one. EditItem does the same.
        std::string folder = list == kButtonList && category ? category->folder : "";
        Button button;
        if (!EditButton(dialog, folder, button)) return;
        selected = InsertItem(*buttons, selected, std::move(button));
    }
}

void EditItem(HWND dialog, WindowState& state, List list) {
    Selection selected = state.selection[list];
    if (list == kCategoryList) {
        if (Category* category = CurrentCategory(state)) EditCategory(dialog, *category);
    } else if (std::vector<Button>* buttons = ButtonsOf(state, list)) {
        // Enter and a double click come here without passing the Edit button, so its disabled
        // state is no protection and the index is checked before it is used.
        if (!ValidSelection(*buttons, selected)) return;
        Category* category = CurrentCategory(state);
        std::string folder = list == kButtonList && category ? category->folder : "";
        EditButton(dialog, folder, (*buttons)[*selected]);
    }
}

void RemoveOrMove(HWND dialog, WindowState& state, List list, int op) {
    Selection& selected = state.selection[list];
    if (list == kCategoryList) {
        auto& categories = state.config.categories;
        if (op == IDC_LIST_REMOVE) {
            Category* category = CurrentCategory(state);
            if (category == nullptr || !ConfirmRemoval(dialog, *category)) return;
            // The buttons shown belonged to the removed category, so the selection goes through
            // SelectCategory, which starts again at the first button of whichever category is
            // selected now.
            SelectCategory(dialog, state, RemoveItem(categories, selected));
        } else {
            // The category's buttons go with it; their selection stays.
            selected = MoveItem(categories, selected, op == IDC_LIST_UP ? -1 : 1);
        }
    } else if (std::vector<Button>* buttons = ButtonsOf(state, list)) {
        selected = op == IDC_LIST_REMOVE ? RemoveItem(*buttons, selected)
                                         : MoveItem(*buttons, selected, op == IDC_LIST_UP ? -1 : 1);
    }
}

// A list's own notifications and its buttons' clicks; false for other controls.
bool ListCommand(HWND dialog, WindowState& state, int id, int code) {
    for (int index = 0; index < kListCount; ++index) {
        List list = static_cast<List>(index);
        // The distance from the list's id tells what was hit: 0 is the list box itself, and 1 up
        // to IDC_LIST_DOWN are its buttons. No other control may have an id in these ranges, or it
        // would be taken for one of them.
        int op = id - kListIds[list];
        if (op < 0 || op > IDC_LIST_DOWN) continue;
        if (op == 0) {
            if (code == LBN_SELCHANGE) {
                LRESULT at = SendDlgItemMessageA(dialog, id, LB_GETCURSEL, 0, 0);
                // The list box answers LB_ERR, which is negative, when nothing is selected.
                Selection chosen = at >= 0 ? Selection(static_cast<std::size_t>(at)) : std::nullopt;
                if (list == kCategoryList) {
                    // Another category means other buttons, so the button list is filled anew; in
                    // the other two lists a new selection only changes which buttons are enabled.
                    SelectCategory(dialog, state, chosen);
                } else {
                    state.selection[list] = chosen;
                    EnableListButtons(dialog, state);
                }
            } else if (code == LBN_DBLCLK) {
                EditItem(dialog, state, list);
                ShowLists(dialog, state);
            }
            return true;
        }
        // Other notifications of these buttons are used up here, so that Command does not look at
        // them.
        if (code != BN_CLICKED) return true;
        switch (op) {
            case IDC_LIST_ADD: AddItem(dialog, state, list); break;
            case IDC_LIST_EDIT: EditItem(dialog, state, list); break;
            // Remove, Up and Down share one function, which tells them apart by op.
            default: RemoveOrMove(dialog, state, list, op); break;
        }
        // Runs even after a cancelled dialog; it redraws from the state, so nothing changes then.
        ShowLists(dialog, state);
        return true;
    }
    return false;
}

// Writes both files, after asking before a damaged data file is replaced, and tells the
// launcher. False when nothing was saved.
bool Save(HWND dialog, WindowState& state) {
    if (state.damaged &&
        MessageBoxA(dialog,
                    "VORNData.Cfg is damaged or could not be read. Replace it with this "
                    "configuration?",
                    kTitle, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
        return false;
    }
    // Comes before SaveConfiguration, while the file still holds its earlier contents, and is
    // skipped for a damaged file.
    if (!state.damaged) TakeLauncherAreas(state.config, kDataFile);
    std::string error;
    if (!SaveConfiguration(state.config, kDataFile, kToolFile, error)) {
        std::string text = "The configuration could not be saved:\n" + error;
        MessageBoxA(dialog, text.c_str(), kTitle, MB_OK | MB_ICONERROR);
        return false;
    }
    // From here on the file matches the window: the next save does not ask about damage, and Close
    // finds no changes until something is edited.
    state.damaged = false;
    state.saved = state.config;
    // Started from the menu, the window asks the launcher that runs now, if one does.
    std::optional<HWND> launcher = state.launcher ? state.launcher : FindLauncher();
    if (launcher && !PostReload(*launcher, error)) {
        std::string text =
            "The configuration is saved, but the launcher could not be asked to reload it:\n" +
            error;
        MessageBoxA(dialog, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
    }
    // A failed reload request still counts as saved, so Close goes on to destroy the window after
    // it.
    return true;
}

// Adds the applications installed here, as categories by their main desktop category, after
// saying what was found.
void ImportInstalled(HWND dialog, WindowState& state) {
    ImportResult imported = ImportApplications(ImportSourcesFromEnvironment());
    // The merge works on a copy, so the counts can be shown first and answering No leaves the
    // configuration untouched.
    std::vector<Category> merged = state.config.categories;
    MergeCount count = MergeCategories(merged, imported.config.categories);
    if (count.buttons == 0 && count.categories == 0) {
        MessageBoxA(dialog,
                    "No applications were found that the configuration does not have already.",
                    kTitle, MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string text = "Add " + std::to_string(count.buttons) +
                       " applications installed on this computer, in " +
                       std::to_string(count.categories) + " new categories?";
    if (MessageBoxA(dialog, text.c_str(), kTitle, MB_YESNO | MB_ICONQUESTION) != IDYES) return;
    state.config.categories = std::move(merged);
    // With no category selected before, for example in an empty configuration, the first one is
    // chosen so that its buttons show.
    if (!state.selection[kCategoryList]) {
        state.selection[kCategoryList] = FirstOf(state.config.categories.size());
    }
    ShowLists(dialog, state);
}

// Says which files of an older configuration program were saved again in UTF-8, and which could
// not be. The launcher reloads a data file that changed, so that its own saves go into it.
void ReportOlderFiles(HWND dialog, const WindowState& state, const std::vector<OlderFile>& files) {
    if (files.empty()) return;
    std::string converted, failed;
    for (const OlderFile& file : files) {
        if (file.error.empty()) {
            converted += (converted.empty() ? "" : ", ") + file.name;
        } else {
            failed += "\n" + file.name + ": " + file.error;
        }
    }
    if (!converted.empty()) {
        // Names are joined with ", ", so a comma means more than one; this holds while no file
        // name contains a comma. "VORNData.Cfg, PhoneList.cfg" gives "were" and "Their".
        bool one = converted.find(',') == std::string::npos;
        std::string text = converted + (one ? " was" : " were") +
                           " written in Windows-1252 by an older configuration program. " +
                           (one ? "Its" : "Their") +
                           " texts are now saved in UTF-8, as this desktop writes them.";
        MessageBoxA(dialog, text.c_str(), kTitle, MB_OK | MB_ICONINFORMATION);
        std::optional<HWND> launcher = state.launcher ? state.launcher : FindLauncher();
        std::string error;
        // A reload is asked for just when the data file is among the converted ones. Its failure
        // is not reported, unlike in Save.
        if (launcher && converted.find(kDataFile) != std::string::npos) {
            PostReload(*launcher, error);
        }
    }
    if (!failed.empty()) {
        std::string text = "Texts in Windows-1252 could not be saved in UTF-8:" + failed;
        MessageBoxA(dialog, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
    }
}

void Close(HWND dialog, WindowState& state) {
    if (!SameConfiguration(state.config, state.saved)) {
        int answer = MessageBoxA(dialog, "Save changes?", kTitle, MB_YESNOCANCEL | MB_ICONQUESTION);
        // Cancel keeps the window open, and so does Yes when Save returns false, so a failed or
        // declined save does not lose the changes. No falls through and discards them.
        if (answer == IDCANCEL || (answer == IDYES && !Save(dialog, state))) return;
    }
    DestroyWindow(dialog);
}

// Enter in a list edits its item.
void EnterKey(HWND dialog, WindowState& state) {
    HWND focus = GetFocus();
    for (int list = 0; list < kListCount; ++list) {
        if (focus == GetDlgItem(dialog, kListIds[list])) {
            EditItem(dialog, state, static_cast<List>(list));
            ShowLists(dialog, state);
        }
    }
}

// Delete in a list removes its item, as the list's Remove button does when it is enabled; the
// focus stays in the list.
bool DeleteKey(HWND dialog, const MSG& msg) {
    // The message loop calls this before IsDialogMessageA, so the key is seen before the dialog's
    // own handling.
    if (msg.message != WM_KEYDOWN || msg.wParam != VK_DELETE) return false;
    for (int list : kListIds) {
        if (msg.hwnd != GetDlgItem(dialog, list)) continue;
        HWND remove = GetDlgItem(dialog, list + IDC_LIST_REMOVE);
        if (remove != nullptr && IsWindowEnabled(remove)) {
            // Sends the command a click would send, so the removal takes the same path through
            // ListCommand, with the question for a category that has buttons.
            SendMessageA(dialog, WM_COMMAND,
                         MAKEWPARAM(static_cast<WORD>(list + IDC_LIST_REMOVE), BN_CLICKED),
                         reinterpret_cast<LPARAM>(remove));
        }
        // The key counts as handled even when Remove is disabled.
        return true;
    }
    return false;
}

void Command(HWND dialog, WindowState& state, int id, int code) {
    if (ListCommand(dialog, state, id, code)) return;
    Header& header = state.config.header;
    if (id >= IDC_EDGE_RIGHT && id <= IDC_EDGE_BOTTOM) {
        // The test of the checked state ignores a click notification from a radio button that is
        // not the chosen one.
        if (code == BN_CLICKED && Checked(dialog, id)) {
            SetEdge(header, static_cast<Edge>(id - IDC_EDGE_RIGHT));
        }
        return;
    }
    for (const Switch& s : kSwitches) {
        if (id == s.id && code == BN_CLICKED) SetBarSwitch(header, s.flag, Checked(dialog, id));
    }
    for (const ToolBox& t : kTools) {
        if (id == t.id && code == BN_CLICKED) SetTool(state.config, t.tool, Checked(dialog, id));
    }
    // BN_CLICKED is 0, and so is the code of the IDOK and IDCANCEL commands that the dialog
    // manager makes from Enter, Escape and the close box, so those pass this test.
    if (code != BN_CLICKED) return;
    switch (id) {
        case IDC_BOXLOOK: EditBoxLook(dialog, header); break;
        case IDC_IMPORT: ImportInstalled(dialog, state); break;
        case IDC_SAVE: Save(dialog, state); break;
        case IDOK: EnterKey(dialog, state); break;
        case IDCANCEL: Close(dialog, state); break;
        default: break;
    }
}

INT_PTR CALLBACK Config_DialogProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
        case WM_INITDIALOG: {
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            WindowState& state = *reinterpret_cast<WindowState*>(lParam);
            // The category selection must be set before ButtonsOf is asked for the first button,
            // as it decides whose buttons are counted.
            state.selection[kCategoryList] = FirstOf(state.config.categories.size());
            state.selection[kGlobalList] = FirstOf(state.config.globals.size());
            std::vector<Button>* buttons = ButtonsOf(state, kButtonList);
            state.selection[kButtonList] = FirstOf(buttons != nullptr ? buttons->size() : 0);
            ShowLists(dialog, state);
            ShowBar(dialog, state);
            return TRUE;
        }
        case WM_COMMAND:
            // Controls can send notifications while the dialog is being created, before
            // WM_INITDIALOG has stored the state.
            if (GetWindowLongPtrA(dialog, DWLP_USER) == 0) return FALSE;
            Command(dialog, StateOf(dialog), LOWORD(wParam), HIWORD(wParam));
            return TRUE;
        case WM_DESTROY: PostQuitMessage(0); return TRUE;
        default: return FALSE;
    }
}

}  // namespace

int RunConfigWindow(std::optional<HWND> launcher) {
    // One window at a time: two would each save over the other's changes. The handle stays
    // open for the life of the process.
    CreateMutexA(nullptr, FALSE, "VornbarConfig_Mutex");
    // Must follow CreateMutexA directly: another call in between could replace the error code. The
    // mutex is created even when the name exists, so the code is what tells.
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        MessageBoxA(nullptr, "The configuration window is open already.", kTitle,
                    MB_OK | MB_ICONINFORMATION);
        return 0;
    }
    // An older program's files, written in Windows-1252, are saved in UTF-8 once, before the
    // window reads them.
    std::vector<OlderFile> olderFiles = ConvertOlderFiles(".");
    OpenedConfiguration opened = OpenConfiguration(kDataFile, kToolFile);
    WindowState state;
    // Both copies start equal, so closing without an edit asks nothing. That also holds for the
    // default configuration shown in place of a damaged file.
    state.config = opened.config;
    state.saved = opened.config;
    state.damaged = opened.damaged;
    state.launcher = launcher;

    // A modeless dialog, so that the loop below is this function's own and DeleteKey can look at
    // each message first.
    HWND dialog = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(IDD_CONFIG), nullptr,
                                     Config_DialogProc, reinterpret_cast<LPARAM>(&state));
    if (dialog == nullptr) {
        std::fputs("vornconfig: the configuration window cannot be made\n", stderr);
        return 1;
    }
    ShowWindow(dialog, SW_SHOW);
    ReportOlderFiles(dialog, state, olderFiles);
    if (opened.damaged) {
        std::string text = "The configuration in VORNData.Cfg cannot be used:\n" + opened.problem +
                           "\n\nThe window starts from the default configuration. The file stays "
                           "as it is unless you save.";
        MessageBoxA(dialog, text.c_str(), kTitle, MB_OK | MB_ICONEXCLAMATION);
    }
    MSG msg{};
    // GetMessageA returns 0 for the WM_QUIT that WM_DESTROY posts and -1 on an error; both end the
    // loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The dialog may be gone while messages are still waiting, so its handle is tested before
        // it is used.
        if (IsWindow(dialog) && (DeleteKey(dialog, msg) || IsDialogMessageA(dialog, &msg))) {
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

}  // namespace vorn::config
