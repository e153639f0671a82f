// Linked into every test executable: the process keeps its settings (app.ini and the other user
// files) in a folder of its own, made before main and removed at exit, unless a test chooses
// folders itself. Beside the executables, tests running side by side would read each other's.
#include "core/ProgramFolder.h"

#include <QString>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

namespace {

class ProcessUserFolder {
public:
    ProcessUserFolder() {
        std::error_code error;
        std::string pattern =
            (std::filesystem::temp_directory_path(error) / "quillo-test-user-XXXXXX").string();
        if (error || ::mkdtemp(pattern.data()) == nullptr) {
            std::fprintf(stderr, "cannot make the test process's settings folder %s\n",
                         pattern.c_str());
            std::abort();
        }
        path_ = pattern;
        owner_ = ::getpid();
        mdlMain::SetDefaultUserFileFolder(QString::fromStdString(path_));
    }
    ~ProcessUserFolder() {
        mdlMain::SetDefaultUserFileFolder(QString());
        // A forked child (a death test) ends without taking its parent's folder.
        if (::getpid() != owner_)
            return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ProcessUserFolder(const ProcessUserFolder&) = delete;
    ProcessUserFolder& operator=(const ProcessUserFolder&) = delete;

private:
    std::string path_;
    pid_t owner_ = 0;
};

const ProcessUserFolder kFolder;

} // namespace
