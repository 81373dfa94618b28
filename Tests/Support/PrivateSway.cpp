/*
 * Starts a real sway in a throwaway runtime folder and talks to it through swaymsg. The
 * constructor goes step by step: it checks the programs, picks a user, writes the config, hands
 * over the folder, starts the process and polls until sway answers. A step that fails before the
 * start leaves its reason in skip_, while a sway that started but never answered shows as an empty
 * display_ with no reason. The query methods run swaymsg anew for each call and search its JSON as
 * text. The destructor stops the process before it removes the folder.
 */
#include "PrivateSway.h"

#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

namespace vorn::test {

namespace {

constexpr const char* kSway = "/usr/bin/sway";
constexpr const char* kSwaymsg = "/usr/bin/swaymsg";
constexpr const char* kSetpriv = "/usr/bin/setpriv";

std::string shellQuoted(const std::string& text) {
    std::string out = "'";
    // Inside single quotes a quote cannot be escaped, so it closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The number after "key": in text from at; -1 when there is none.
int numberAfter(const std::string& text, const std::string& key, size_t at) {
    size_t found = text.find("\"" + key + "\":", at);
    if (found == std::string::npos) return -1;
    // The 3 skips the key's two quotes and the colon; atoi then passes over blanks and takes a
    // minus sign, so "x": -5 gives -5.
    return std::atoi(text.c_str() + found + key.size() + 3);
}

}  // namespace

std::string UsableArea::str() const {
    return std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(width) + ", " +
           std::to_string(height);
}

bool PrivateSway::pickUser() {
    // Not root: the ids are our own, and the later chown changes nothing.
    if (geteuid() != 0) {
        uid_ = static_cast<int>(getuid());
        gid_ = static_cast<int>(getgid());
        return true;
    }
    if (access(kSetpriv, X_OK) != 0) {
        skip_ = "sway refuses to run as root, and setpriv is not installed";
        return false;
    }
    const char* named = std::getenv("VORN_TEST_USER");
    // The first name that exists and is not uid 0 wins. named is null when the variable is unset,
    // hence the check below.
    for (const char* name : {named, "vorntest", "nobody"}) {
        if (name == nullptr || *name == '\0') continue;
        if (const passwd* user = getpwnam(name); user != nullptr && user->pw_uid != 0) {
            uid_ = static_cast<int>(user->pw_uid);
            gid_ = static_cast<int>(user->pw_gid);
            break;
        }
    }
    // uid_ is still -1 when no name matched.
    if (uid_ < 0) {
        skip_ = "sway refuses to run as root, and there is no unprivileged user to run it as";
        return false;
    }
    // A trial run with the same options as the real start: root in a container may lack the right
    // to change ids, and this turns that into a skip reason.
    ProcessResult probe =
        runProcess({kSetpriv, "--reuid=" + std::to_string(uid_), "--regid=" + std::to_string(gid_),
                    "--clear-groups", "/bin/true"});
    if (probe.exitCode != 0) {
        skip_ = "setpriv cannot become an unprivileged user here: " + probe.output;
        return false;
    }
    return true;
}

PrivateSway::PrivateSway(int width, int height) {
    if (access(kSway, X_OK) != 0 || access(kSwaymsg, X_OK) != 0) {
        skip_ = "sway is not installed (scripts/install-wayland-deps.sh)";
        return;
    }
    if (!pickUser()) return;
    // A writable array, because mkdtemp puts the final name into it.
    char folder[] = "/tmp/vorn-sway-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        skip_ = "no temporary folder for sway";
        return;
    }
    // Set as soon as the folder exists, so the destructor removes it even when a later step
    // returns early.
    runtime_ = folder;
    // The temporary stream closes at the end of this statement, so the config is complete before
    // sway starts.
    std::ofstream(runtime_ / "config")
        << "output * resolution " << width << "x" << height << "\nxwayland disable\n";
    chmod(runtime_.c_str(), 0700);
    // Sway may run as another user, who must be able to enter the 0700 folder, create sockets in
    // it and read the config.
    if (chown(runtime_.c_str(), static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) != 0 ||
        chown((runtime_ / "config").c_str(), static_cast<uid_t>(uid_), static_cast<gid_t>(gid_)) !=
            0) {
        skip_ = "cannot give sway's runtime folder to its user";
        return;
    }
    // A clean environment: nothing of an outer session (DISPLAY, WAYLAND_DISPLAY) reaches it.
    std::string r = runtime_.string();
    // exec replaces the shell with env, and env replaces itself with sway, so the pid we hold is
    // sway's own and SIGTERM reaches it directly. Output goes to sway.log instead of our pipe,
    // which nobody reads while sway runs.
    std::string command = "exec env -i PATH=/usr/bin:/bin HOME=" + shellQuoted(r) +
                          " XDG_RUNTIME_DIR=" + shellQuoted(r) +
                          " WLR_BACKENDS=headless WLR_LIBINPUT_NO_DEVICES=1 WLR_RENDERER=pixman " +
                          kSway + " -c " + shellQuoted(r + "/config") + " >" +
                          shellQuoted(r + "/sway.log") + " 2>&1";
    std::vector<std::string> argv = {"/bin/sh", "-c", command};
    if (geteuid() == 0) {
        // setpriv also execs its command, so the pid stays the same; "--" ends setpriv's own
        // options.
        argv.insert(argv.begin(), {kSetpriv, "--reuid=" + std::to_string(uid_),
                                   "--regid=" + std::to_string(gid_), "--clear-groups", "--"});
    }
    process_ = startProcess(argv);
    waitForSockets();
}

bool PrivateSway::waitForSockets() {
    // 200 tries of 50 ms, so about 10 seconds for both sockets to appear.
    for (int tries = 0; tries < 200 && (display_.empty() || ipc_.empty()); ++tries) {
        usleep(50000);
        std::error_code error;
        // With the error_code overload, a folder that cannot be opened gives an empty loop instead
        // of an exception.
        for (const auto& entry : std::filesystem::directory_iterator(runtime_, error)) {
            std::string name = entry.path().filename().string();
            // The compositor keeps a lock file beside its socket, such as wayland-1 and
            // wayland-1.lock; only the socket is wanted.
            if (name.starts_with("wayland-") && !name.ends_with(".lock")) {
                display_ = entry.path().string();
            }
            if (name.starts_with("sway-ipc.") && name.ends_with(".sock"))
                ipc_ = entry.path().string();
        }
    }
    // The IPC socket comes last; sway answers once its outputs are up.
    for (int tries = 0; tries < 100 && !ipc_.empty(); ++tries) {
        if (message("get_outputs").find("\"rect\"") != std::string::npos) return true;
        usleep(50000);
    }
    // The Wayland socket may have appeared although sway never answered; clearing the path reports
    // both cases as not up.
    display_.clear();
    return false;
}

PrivateSway::~PrivateSway() {
    // The guard matters: kill with pid -1 would signal every process we may signal.
    if (process_.pid > 0) {
        kill(process_.pid, SIGTERM);
        // Wait for the end before removing the folder, since a running sway still uses it.
        waitProcess(process_);
    }
    if (!runtime_.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(runtime_, ignored);
    }
}

std::string PrivateSway::log() const {
    std::ifstream in(runtime_ / "sway.log");
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string PrivateSway::message(const std::string& type, const std::string& payload) const {
    std::vector<std::string> argv = {kSwaymsg, "-s", ipc_, "-t", type};
    if (!payload.empty()) argv.push_back(payload);
    return runProcess(argv).output;
}

UsableArea PrivateSway::usableArea() const {
    std::string workspaces = message("get_workspaces");
    // The opening quote in the pattern keeps a key such as "window_rect" from matching. The
    // numbers are then searched from here on, so that they come from this rectangle and not from
    // an earlier field.
    size_t rect = workspaces.find("\"rect\":");
    if (rect == std::string::npos) return {};
    return UsableArea{numberAfter(workspaces, "x", rect), numberAfter(workspaces, "y", rect),
                      numberAfter(workspaces, "width", rect),
                      numberAfter(workspaces, "height", rect)};
}

}  // namespace vorn::test
