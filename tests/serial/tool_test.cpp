// sendolin-tool backup and restore against the receiver simulator, run as a user runs them.

#include "receiver_sim_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <random>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

namespace sendolin {
namespace {

using testing::ReceiverSimProcess;

std::string random_bytes(std::size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    std::string b(n, '\0');
    for (char& c : b)
        c = static_cast<char>(gen() & 0xFF);
    return b;
}

const std::string tool = testing::binary_path("tools/sendolin-tool");

TEST(ToolTransfer, BackupThenRestoreRoundTripThroughTheReceiver) {
    const std::string folder = testing::scratch_folder("tool-roundtrip");
    // Settings from vorlak.reg in the working folder: no pause between blocks.
    testing::write_file(folder + "/vorlak.reg", "com_sleep=0\r\ncom_inputtimeout=2000\r\n");
    std::string memory = random_bytes(147648, 3);
    memory.replace(0, 64, std::string(64, '\0')); // replaced by the host's headers anyway
    testing::write_file(folder + "/memory.bin", memory);

    std::string output;
    {
        ReceiverSimProcess sim(folder, {"--delay", "1", folder + "/memory.bin"});
        ASSERT_FALSE(sim.device().empty()) << sim.messages();
        ASSERT_EQ(testing::run_program({tool, "backup", "--port", sim.device(), "backup.bin"},
                                       folder, output),
                  0)
            << output;
        EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    }
    const std::string backup = testing::read_file(folder + "/backup.bin");
    ASSERT_EQ(backup.size(), 147648u);
    EXPECT_TRUE(backup.substr(64, 131072) == memory.substr(64, 131072));
    EXPECT_TRUE(backup.substr(133312) == memory.substr(133312));
    const std::string log = testing::read_file(folder + "/vorlak_error.txt");
    EXPECT_EQ(
        log.rfind(
            "saving \r\ncomflushbuffers = false\r\ncom_togglertscts = false\r\ncom_sleep 0\r\n"
            "com_inputtimeout 2000\r\n",
            0),
        0u)
        << log;
    EXPECT_EQ(log.substr(log.size() - 23), "answercount final 1\r\n\r\n");

    {
        ReceiverSimProcess sim(folder, {"--delay", "1", "--store", folder + "/stored.bin"});
        ASSERT_FALSE(sim.device().empty());
        ASSERT_EQ(testing::run_program(
                      {tool, "restore", "--port", sim.device(), "--toggle-rts", "backup.bin"},
                      folder, output),
                  0)
            << output;
        EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    }
    EXPECT_NE(output.find("sendolin-tool: 147648 bytes of backup.bin sent to the receiver\n"),
              std::string::npos)
        << output;
    EXPECT_TRUE(testing::read_file(folder + "/stored.bin") == backup);
    EXPECT_NE(testing::read_file(folder + "/vorlak_error.txt").find("com_togglertscts = true\r\n"),
              std::string::npos);
}

TEST(ToolTransfer, BackupOfATwoSegmentReceiverKeepsItsImage) {
    const std::string folder = testing::scratch_folder("tool-detect");
    const std::string memory = random_bytes(133248, 4);
    testing::write_file(folder + "/memory.bin", memory);
    ReceiverSimProcess sim(folder, {"--delay", "0", folder + "/memory.bin"});
    ASSERT_FALSE(sim.device().empty());
    std::string output;
    ASSERT_EQ(
        testing::run_program({tool, "backup", "--port", sim.device(), "--sleep", "0", "ci.bin"},
                             folder, output),
        0)
        << output;
    EXPECT_NE(output.find("two segments"), std::string::npos) << output;
    EXPECT_TRUE(output.ends_with("sendolin-tool: 133248 bytes written to ci.bin: the image of a "
                                 "digital-only receiver\n"))
        << output;
    const std::string backup = testing::read_file(folder + "/ci.bin");
    ASSERT_EQ(backup.size(), 133248u);
    EXPECT_TRUE(backup.substr(64, 131072) == memory.substr(64, 131072));
    EXPECT_TRUE(backup.substr(131200) == memory.substr(131200));
}

TEST(ToolTransfer, RestoreToATwoSegmentReceiverSaysWhatWasSent) {
    const std::string folder = testing::scratch_folder("tool-restore-ci");
    const std::string file = random_bytes(147648, 6);
    testing::write_file(folder + "/ad.bin", file);
    ReceiverSimProcess sim(folder,
                           {"--delay", "0", "--two-segment", "--store", folder + "/stored.bin"});
    ASSERT_FALSE(sim.device().empty()) << sim.messages();
    std::string output;
    ASSERT_EQ(
        testing::run_program({tool, "restore", "--port", sim.device(), "--sleep", "0", "ad.bin"},
                             folder, output),
        0)
        << output;
    EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    const std::string last = "sendolin-tool: the receiver has two segments: only the first 133248 "
                             "bytes of ad.bin were sent\n";
    ASSERT_GE(output.size(), last.size());
    EXPECT_EQ(output.substr(output.size() - last.size()), last) << output;
    EXPECT_EQ(output.find("two segments"), output.rfind("two segments")) << "said once";
    EXPECT_EQ(output.find("147648"), std::string::npos) << output;
    EXPECT_TRUE(testing::read_file(folder + "/stored.bin") == file.substr(0, 133248));
}

TEST(ToolTransfer, BackupRefusesAnUnwritableFileBeforeTheTransfer) {
    const std::string folder = testing::scratch_folder("tool-unwritable");
    std::filesystem::create_directory(folder + "/sub");
    testing::write_file(folder + "/plain.bin", "x");
    const struct {
        const char* out;
        const char* reason;
    } cases[] = {
        {"no/such/out.bin", "the folder no/such does not exist"},
        {"sub", "sub is a folder"},
        {"plain.bin/out.bin", "plain.bin is not a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        // The port does not exist: only a refusal made before opening it names the file.
        std::string output;
        EXPECT_EQ(testing::run_program({tool, "backup", "--port", folder + "/no-port", c.out},
                                       folder, output),
                  1);
        EXPECT_EQ(output, "sendolin-tool: cannot write " + std::string(c.out) + ": " + c.reason +
                              "; nothing was read\n");
        EXPECT_FALSE(std::filesystem::exists(folder + "/vorlak_error.txt"));
    }
}

TEST(ToolTransfer, BackupRefusesAFolderItCannotWriteBeforeTheTransfer) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into any folder";
    const std::string folder = testing::scratch_folder("tool-read-only");
    std::filesystem::create_directory(folder + "/locked");
    std::filesystem::permissions(folder + "/locked", std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
    std::string output;
    EXPECT_EQ(
        testing::run_program({tool, "backup", "--port", folder + "/no-port", "locked/out.bin"},
                             folder, output),
        1);
    EXPECT_EQ(output, "sendolin-tool: cannot write locked/out.bin: the folder locked is not "
                      "writable; nothing was read\n");
    std::filesystem::permissions(folder + "/locked", std::filesystem::perms::owner_all);
}

TEST(ToolTransfer, LogBeginsWithTheModeWordOfTheSettingsLanguage) {
    const std::string folder = testing::scratch_folder("tool-german");
    testing::write_file(folder + "/vorlak.reg", "language=0\r\ncom_sleep=0\r\n");
    testing::write_file(folder + "/ci.bin", random_bytes(133248, 5));
    const struct {
        std::vector<std::string> sim, tool;
        int status;
        const char* first_line;
    } cases[] = {
        {{"--short-block", "1"},
         {"backup", "--input-timeout", "300", "out.bin"},
         1,
         "sichern \r\ncomflushbuffers = false\r\n"},
        {{"--two-segment"}, {"restore", "ci.bin"}, 0, "schreiben \r\ncomflushbuffers = false\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tool.front());
        std::vector<std::string> sim_options = {"--delay", "0"};
        sim_options.insert(sim_options.end(), c.sim.begin(), c.sim.end());
        ReceiverSimProcess sim(folder, sim_options);
        ASSERT_FALSE(sim.device().empty()) << sim.messages();
        std::vector<std::string> command = {tool, c.tool.front(), "--port", sim.device()};
        command.insert(command.end(), c.tool.begin() + 1, c.tool.end());
        std::string output;
        EXPECT_EQ(testing::run_program(command, folder, output), c.status) << output;
        const std::string log = testing::read_file(folder + "/vorlak_error.txt");
        EXPECT_EQ(log.rfind(c.first_line, 0), 0u) << log;
    }
}

TEST(ToolTransfer, FailuresExitOneWithTheReason) {
    const std::string folder = testing::scratch_folder("tool-fail");
    std::string output;
    {
        ReceiverSimProcess sim(folder, {"--delay", "0", "--short-block", "3"});
        ASSERT_FALSE(sim.device().empty());
        EXPECT_EQ(testing::run_program({tool, "backup", "--port", sim.device(), "--sleep", "0",
                                        "--input-timeout", "300", "out.bin"},
                                       folder, output),
                  1);
        EXPECT_NE(output.find("the transfer failed; the log is in " + folder + "/vorlak_error.txt"),
                  std::string::npos)
            << output;
        EXPECT_FALSE(std::filesystem::exists(folder + "/out.bin"));
        EXPECT_NE(
            testing::read_file(folder + "/vorlak_error.txt").find("read Block 3 nor = 1029\r\n"),
            std::string::npos);
    }
    std::filesystem::remove(folder + "/vorlak_error.txt");
    EXPECT_EQ(testing::run_program({tool, "backup", "--port", folder + "/nothing", "out.bin"},
                                   folder, output),
              1);
    EXPECT_NE(output.find("couldn't open port " + folder + "/nothing"), std::string::npos)
        << output;
    // A bare name is looked for in /dev, and the message says so.
    EXPECT_EQ(testing::run_program({tool, "backup", "--port", "sendolin-no-tty", "out.bin"}, folder,
                                   output),
              1);
    EXPECT_NE(output.find("couldn't open port sendolin-no-tty (looked for /dev/sendolin-no-tty): "),
              std::string::npos)
        << output;
    EXPECT_FALSE(std::filesystem::exists(folder + "/vorlak_error.txt"))
        << "no log when the port did not open";

    testing::write_file(folder + "/huge.bin", std::string(200001, 'x'));
    EXPECT_EQ(testing::run_program({tool, "restore", "--port", folder + "/nothing", "huge.bin"},
                                   folder, output),
              1);
    EXPECT_NE(output.find("more than the 200000"), std::string::npos) << output;
    EXPECT_EQ(testing::run_program({tool, "restore", "huge.bin"}, folder, output), 2);
    {
        // A restore that stopped half way says what the receiver holds now.
        testing::write_file(folder + "/ad.bin", random_bytes(147648, 9));
        ReceiverSimProcess sim(folder, {"--delay", "0", "--no-ack", "5"});
        ASSERT_FALSE(sim.device().empty());
        EXPECT_EQ(testing::run_program({tool, "restore", "--port", sim.device(), "--sleep", "0",
                                        "--input-timeout", "300", "ad.bin"},
                                       folder, output),
                  1);
        EXPECT_NE(output.find("the transfer failed; the receiver may now hold a partial image: "
                              "restoring again completes it; the log is in "),
                  std::string::npos)
            << output;
    }
}

TEST(ToolTransfer, VerifyReadsBackWhatTheReceiverStored) {
    const std::string folder = testing::scratch_folder("tool-verify");
    testing::write_file(folder + "/vorlak.reg", "com_sleep=0\r\n");
    std::string output;
    ASSERT_EQ(testing::run_program({tool, "demo", "--variant", "ad", "demo.bin"}, folder, output),
              0);
    const struct {
        std::vector<std::string> fault;
        int status;
        const char* answer;
    } cases[] = {
        {{}, 0, "identical\n"},
        // The receiver stores the first letter of slot 0's third TV channel changed.
        {{"--corrupt-store", std::to_string(0x3400 + 2 * 40 + 6)},
         1,
         "satellite 1 (Astra 19.2E): 1 digital TV channel differs\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        std::vector<std::string> options = {"--delay", "0", "--sessions", "2"};
        options.insert(options.end(), c.fault.begin(), c.fault.end());
        ReceiverSimProcess sim(folder, options);
        ASSERT_FALSE(sim.device().empty()) << sim.messages();
        ASSERT_EQ(testing::run_program({tool, "restore", "--port", sim.device(), "demo.bin"},
                                       folder, output),
                  0)
            << output;
        const std::string out_path = folder + "/verify.txt";
        EXPECT_EQ(testing::run_program({"/bin/sh", "-c",
                                        tool + " verify --port " + sim.device() +
                                            " demo.bin 2>/dev/null >verify.txt"},
                                       folder, output),
                  c.status);
        EXPECT_EQ(testing::read_file(out_path), c.answer);
        EXPECT_EQ(sim.wait_for_exit(), 0) << sim.messages();
    }
    // A read that fails is no "identical".
    ReceiverSimProcess sim(folder, {"--delay", "0", "--short-block", "5"});
    ASSERT_FALSE(sim.device().empty());
    EXPECT_EQ(testing::run_program(
                  {tool, "verify", "--port", sim.device(), "--input-timeout", "300", "demo.bin"},
                  folder, output),
              1);
    EXPECT_EQ(output.find("identical"), std::string::npos) << output;
    EXPECT_EQ(testing::run_program({tool, "verify", "demo.bin"}, folder, output), 2);
}

TEST(ToolTransfer, BackupKeepsAReceivedCopyUnlessTold) {
    const std::string folder = testing::scratch_folder("tool-copy");
    testing::write_file(folder + "/vorlak.reg", "com_sleep=0\r\n");
    const std::string memory = random_bytes(147648, 6);
    testing::write_file(folder + "/memory.bin", memory);
    for (const bool no_copy : {true, false}) {
        ReceiverSimProcess sim(folder, {"--delay", "0", folder + "/memory.bin"});
        ASSERT_FALSE(sim.device().empty());
        std::vector<std::string> command = {tool, "backup", "--port", sim.device(), "out.bin"};
        if (no_copy) command.insert(command.begin() + 2, "--no-copy");
        std::string output;
        ASSERT_EQ(testing::run_program(command, folder, output), 0) << output;
        EXPECT_EQ(sim.wait_for_exit(), 0);
        std::vector<std::string> copies;
        if (std::filesystem::is_directory(folder + "/received"))
            for (const auto& entry : std::filesystem::directory_iterator(folder + "/received"))
                copies.push_back(entry.path().string());
        ASSERT_EQ(copies.size(), no_copy ? 0u : 1u);
        if (!no_copy) {
            EXPECT_TRUE(testing::read_file(copies[0]) == testing::read_file(folder + "/out.bin"));
        }
    }
}

TEST(ToolTransfer, RestoreRefusesAFileOfAnotherSizeUnlessForced) {
    const std::string folder = testing::scratch_folder("tool-force");
    testing::write_file(folder + "/vorlak.reg", "com_sleep=0\r\n");
    testing::write_file(folder + "/odd.bin", random_bytes(140000, 7));
    std::string output;
    EXPECT_EQ(testing::run_program({tool, "restore", "--port", folder + "/none", "odd.bin"}, folder,
                                   output),
              1);
    EXPECT_NE(output.find("odd.bin: The file is 140000 bytes long, so it is probably no receiver "
                          "image"),
              std::string::npos)
        << output;
    EXPECT_NE(output.find("not sent; --force sends it all the same"), std::string::npos);
    ReceiverSimProcess sim(folder, {"--delay", "0", "--store", folder + "/stored.bin"});
    ASSERT_FALSE(sim.device().empty());
    EXPECT_EQ(testing::run_program({tool, "restore", "--port", sim.device(), "--force", "odd.bin"},
                                   folder, output),
              0)
        << output;
    EXPECT_EQ(sim.wait_for_exit(), 0);
    EXPECT_TRUE(testing::read_file(folder + "/stored.bin").substr(64, 1000) ==
                testing::read_file(folder + "/odd.bin").substr(64, 1000));
}

TEST(ToolTransfer, ASignalEndsTheLongestWaitAndWritesNothing) {
    // The receiver stops in the middle of block 40 and the tool would wait a
    // minute of silence; SIGINT or SIGTERM ends that wait at once.
    for (const int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal_number);
        const std::string folder = testing::scratch_folder("tool-signal");
        testing::write_file(folder + "/out.bin", "the user's old file");
        ReceiverSimProcess sim(folder, {"--delay", "0", "--stall-block", "40"});
        ASSERT_FALSE(sim.device().empty()) << sim.messages();

        const std::string output_path = folder + "/tool-output.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, output_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addchdir_np(&actions, folder.c_str()); // the log goes there
        std::vector<std::string> args = {
            tool, "backup",          "--port", sim.device(),       "--sleep",
            "0",  "--input-timeout", "60000",  folder + "/out.bin"};
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);

        // Well into the transfer, before the stall or in it.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (testing::read_file(output_path).find("saving 32 (128)") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_NE(testing::read_file(output_path).find("saving 32 (128)"), std::string::npos);
        const auto sent = std::chrono::steady_clock::now();
        ASSERT_EQ(kill(pid, signal_number), 0);
        int status = 0;
        // Far less than the minute of silence it was waiting for.
        while (waitpid(pid, &status, WNOHANG) == 0 &&
               std::chrono::steady_clock::now() < sent + std::chrono::seconds(30))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (waitpid(pid, &status, WNOHANG) == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            FAIL() << "the tool still waited 30 s after the signal";
        }
        const std::string output = testing::read_file(output_path);
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n" << output;
        EXPECT_EQ(WEXITSTATUS(status), 128 + signal_number);
        EXPECT_NE(output.find(std::string("sendolin-tool: stopped by ") +
                              (signal_number == SIGINT ? "SIGINT" : "SIGTERM") +
                              "; the port is closed and nothing was written\n"),
                  std::string::npos)
            << output;
        EXPECT_EQ(testing::read_file(folder + "/out.bin"), "the user's old file");
        EXPECT_FALSE(std::filesystem::exists(folder + "/received"));
        EXPECT_TRUE(
            testing::read_file(folder + "/vorlak_error.txt").ends_with("\r\ncancelled\r\n\r\n"));
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
                << entry.path();
    }
}

} // namespace
} // namespace sendolin
