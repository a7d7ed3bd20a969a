// A 1000-line edit script on an image with full lists, run as a whole
// process (`sendolin-tool edit`), against a plain `sendolin-tool resave` of
// the same image in the same run. Both are run alternately; the medians and
// their ratio are printed.
//
// Run: build/bench/script_process_bench [repetitions [FOLDER]]; with FOLDER the
// image and the script are left there, for a profile of the tool.

#include "capacity_model.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

using namespace sendolin;

namespace {

void write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(2);
    }
}

/// Seconds the command took, start to exit; exits the bench when it failed.
double run(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    // The tool's "wrote ..." line would drown the table.
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(2);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "%s %s failed\n", argv[0], argv[1]);
        std::exit(2);
    }
    return std::chrono::duration<double>(end - start).count();
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char* argv[]) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("sendolin_script_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string image = (dir / "full.bin").string();
    const std::string script = (dir / "edits.txt").string();
    const std::string out = (dir / "out.bin").string();
    Bytes bytes = bench::full_lists_receiver().image;
    bytes.resize(layout::ad_image_size);
    write_file(image, bytes);
    write_file(script, bench::thousand_line_script());

    const std::string tool = SENDOLIN_TOOL_PATH;
    std::vector<double> resave, edit;
    for (int r = 0; r < repetitions; ++r) {
        resave.push_back(run({tool, "resave", image, out}));
        edit.push_back(run({tool, "edit", image, "-o", out, script}));
    }
    const double ratio = median(edit) / median(resave);
    std::printf("%-36s %10s %10s\n", "process", "median ms", "min ms");
    std::printf("%-36s %10.2f %10.2f\n", "resave (the reference)", 1e3 * median(resave),
                1e3 * *std::min_element(resave.begin(), resave.end()));
    std::printf("%-36s %10.2f %10.2f\n", "edit, 1000 lines", 1e3 * median(edit),
                1e3 * *std::min_element(edit.begin(), edit.end()));
    // The fastest runs are the least disturbed by other load on the machine.
    const double fastest = *std::min_element(edit.begin(), edit.end()) /
                           *std::min_element(resave.begin(), resave.end());
    std::printf("edit / resave: %.2f of the medians, %.2f of the fastest runs (goal: at most "
                "2.5)\n",
                ratio, fastest);
    if (argc > 2) {
        std::filesystem::copy_file(image, std::filesystem::path(argv[2]) / "full.bin",
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::copy_file(script, std::filesystem::path(argv[2]) / "edits.txt",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    std::filesystem::remove_all(dir);
    return 0;
}
