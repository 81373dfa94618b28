// The shutdown dialog. YES carries out the first pressed choice: a shutdown or restart is asked
// of the system (whether it agrees is not our concern: the launcher leaves either way), then the
// shutdown sound starts and plays on while the session ends.
#include "VORN_Shutdown.h"

#include "../../Resources/resource.h"
#include "VORN_Sound.h"

static void Shutdown_Choose(HWND hDlg);

int Shutdown_Dialog(HINSTANCE hInstance, HWND owner) {
    return (int)DialogBoxParamA(hInstance, MAKEINTRESOURCEA(IDD_SHUTDOWN), owner, Shutdown_DlgProc,
                                0);
}

INT_PTR CALLBACK Shutdown_DlgProc(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (message) {
        case WM_INITDIALOG:
            // The focus goes to the pressed choice rather than to NO, the first tab stop, so
            // that Enter answers YES and the arrows move between the choices.
            SendDlgItemMessageA(hDlg, IDC_SHUTDOWN, BM_SETCHECK, BST_CHECKED, 0);
            SetFocus(GetDlgItem(hDlg, IDC_SHUTDOWN));
            return FALSE;
        case WM_CLOSE: EndDialog(hDlg, -1); return TRUE;
        case WM_COMMAND:
            if (HIWORD(wParam) != BN_CLICKED) {
                return FALSE;
            }
            if (LOWORD(wParam) == IDYES) {
                Shutdown_Choose(hDlg);
                return TRUE;
            }
            if (LOWORD(wParam) == IDNO) {
                EndDialog(hDlg, 0);
                return TRUE;
            }
            return FALSE;
        default: return FALSE;
    }
}

static int Shutdown_IsPressed(HWND hDlg, int id) {
    return SendDlgItemMessageA(hDlg, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

static void Shutdown_Choose(HWND hDlg) {
    static char sound[] = "Media\\Shutdown.wav";
    if (Shutdown_IsPressed(hDlg, IDC_SHUTDOWN)) {
        EndDialog(hDlg, 1);
        ExitWindowsEx(EWX_SHUTDOWN | EWX_POWEROFF, 0);
    } else if (Shutdown_IsPressed(hDlg, IDC_RESTART)) {
        EndDialog(hDlg, 1);
        ExitWindowsEx(EWX_REBOOT, 0);
    } else {
        EndDialog(hDlg, Shutdown_IsPressed(hDlg, IDC_EXIT) ? 1 : -1);
    }
    Sound_Play(sound, NULL);
}
