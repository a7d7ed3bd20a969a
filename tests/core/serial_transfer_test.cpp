#include "image_builder.h"
#include "serial/crc32.h"
#include "serial/transfer.h"
#include "serial_fake_receiver.h"

#include "image/codecs.h"
#include "image/layout.h"

#include <gtest/gtest.h>

#include <random>

namespace sendolin {
namespace {

using testing::FakeReceiverPort;
using testing::PortEvent;
using testing::random_bytes;
using testing::VirtualClock;

class Recorder : public TransferObserver {
  public:
    std::vector<int> waits;
    std::vector<std::tuple<int, int, std::size_t>> blocks;
    int pumps = 0;
    void waiting(int s) override { waits.push_back(s); }
    void block(int n, int k, std::size_t a) override { blocks.emplace_back(n, k, a); }
    void pump() override { ++pumps; }
};

Bytes hex(std::initializer_list<unsigned> values) {
    Bytes b;
    for (unsigned v : values)
        b += static_cast<char>(v);
    return b;
}

struct Session {
    VirtualClock clock;
    FakeReceiverPort port{clock};
    Recorder observer;
    Receiver rx;
    SerialSettings settings;
    TransferResult result;
    Bytes image_before;

    Session() {
        settings.com_sleep = 30;
        rx.image = random_bytes(layout::image_buffer_size, 1);
        port.memory = random_bytes(layout::ad_image_size, 2);
    }
    TransferResult& go(TransferMode mode) {
        image_before = rx.image;
        TransferRequest request;
        request.mode = mode;
        request.mode_word = mode == TransferMode::read ? "lade " : "writing ";
        request.settings = settings;
        request.device = "/dev/ttyS0";
        result = run_transfer(request, rx, port, clock, observer);
        return result;
    }
    std::vector<const PortEvent*> of(PortEvent::Kind kind) const {
        std::vector<const PortEvent*> out;
        for (const PortEvent& e : port.events)
            if (e.kind == kind) out.push_back(&e);
        return out;
    }
    std::vector<std::string> log_lines() const {
        std::vector<std::string> lines;
        const Bytes& log = result.transfer_log;
        std::size_t at = 0;
        for (std::size_t end; (end = log.find("\r\n", at)) != Bytes::npos; at = end + 2)
            lines.push_back(log.substr(at, end - at));
        if (at < log.size()) lines.push_back(log.substr(at));
        return lines;
    }
};

/// What the host must put on the line, written out from the protocol's
/// description rather than from the code.
Bytes expected_host_stream(TransferMode mode, int segments, const Bytes& image) {
    const bool write = mode == TransferMode::write;
    const std::size_t headers[] = {0, 131136, 133248};
    const int blocks[] = {128, 2, 14};
    Bytes s = hex({0xCD, write ? 0x06u : 0x03u});
    for (int seg = 0; seg < segments; ++seg) {
        s += write ? image.substr(headers[seg], 64) : hex({0x70});
        for (int k = 1; k <= blocks[seg]; ++k) {
            s += hex({0x69, write && k == blocks[seg] ? 0xEEu : static_cast<unsigned>(k % 10)});
            if (write) {
                const Bytes data = image.substr(headers[seg] + 64 + (k - 1) * 1024, 1024);
                s += data + crc32(data);
            }
        }
    }
    if (!write) return s + hex({0x70});
    Bytes closing(64, '\0');
    closing.replace(1, 19, "HanDan BroadInfoCom");
    closing.replace(21, 9, "KSR3000AP");
    closing[38] = 0x38;
    for (int i = 44; i < 64; ++i)
        closing[i] = '\xFF';
    return s + closing;
}

TEST(SerialCrc32, KnownValuesAndBitwiseReference) {
    EXPECT_EQ(crc32_value("123456789"), 0x89A1897Fu);
    EXPECT_EQ(crc32(Bytes(1024, '\0')), Bytes(4, '\0'));
    EXPECT_EQ(crc32("123456789"), hex({0x89, 0xA1, 0x89, 0x7F}));
    for (unsigned seed = 0; seed < 20; ++seed) {
        const Bytes data = random_bytes(1 + seed * 97, seed);
        std::uint32_t r = 0;
        for (char c : data) {
            r ^= static_cast<std::uint32_t>(static_cast<unsigned char>(c)) << 24;
            for (int bit = 0; bit < 8; ++bit)
                r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        }
        EXPECT_EQ(crc32_value(data), r) << "seed " << seed;
    }
}

TEST(SerialHeaders, SegmentAndClosingHeadersByteForByte) {
    Bytes common(64, '\0');
    common.replace(1, 19, "HanDan BroadInfoCom");
    common.replace(21, 9, "KSR3000AP");
    for (int i = 44; i < 64; ++i)
        common[i] = '\xFF';

    Bytes one = common;
    one[0] = 1, one[32] = 1, one[33] = 1;
    one.replace(36, 4, hex({0x00, 0x00, 0x02, 0x00})); // 131072, little-endian
    Bytes two = common;
    two[0] = 1, two[32] = 1;
    two.replace(36, 4, hex({0x00, 0x08, 0x00, 0x00}));
    Bytes three = common;
    three[0] = 1;
    three.replace(36, 4, hex({0x00, 0x38, 0x00, 0x00}));
    Bytes closing = common;
    closing[38] = 0x38;

    EXPECT_EQ(hex_dump(segment_header(1)), hex_dump(one));
    EXPECT_EQ(hex_dump(segment_header(2)), hex_dump(two));
    EXPECT_EQ(hex_dump(segment_header(3)), hex_dump(three));
    EXPECT_EQ(hex_dump(closing_header()), hex_dump(closing));
}

struct VariantCase {
    TransferMode mode;
    bool ci_flag;
    int receiver_segments;
};

class SerialCompleteTransfer : public ::testing::TestWithParam<VariantCase> {};

TEST_P(SerialCompleteTransfer, LineBytesImageAndOutcome) {
    const VariantCase c = GetParam();
    Session run;
    run.rx.ci_flag = c.ci_flag;
    run.port.segments = c.receiver_segments;
    const TransferResult& r = run.go(c.mode);
    ASSERT_EQ(r.outcome, TransferOutcome::completed);
    const int segments = c.ci_flag ? 2 : 3;
    EXPECT_EQ(run.port.host_stream, expected_host_stream(c.mode, segments, run.image_before));
    EXPECT_EQ(run.port.tag_errors, 0);
    EXPECT_EQ(run.port.crc_errors, 0);
    EXPECT_FALSE(run.port.is_open);
    EXPECT_EQ(run.rx.ci_flag, c.ci_flag);

    const std::size_t size = layout::image_size(c.ci_flag);
    if (c.mode == TransferMode::write) {
        EXPECT_EQ(run.rx.image, run.image_before);
        EXPECT_EQ(run.port.stored.substr(0, size), run.image_before.substr(0, size));
        return;
    }
    // The received blocks under the host's own headers; nothing past the serial image.
    Bytes expected = run.port.memory.substr(0, size);
    expected.replace(0, 64, segment_header(1));
    expected.replace(131136, 64, segment_header(2));
    if (!c.ci_flag) expected.replace(133248, 64, segment_header(3));
    EXPECT_TRUE(run.rx.image.substr(0, size) == expected);
    EXPECT_TRUE(run.rx.image.substr(size) == run.image_before.substr(size));
}

INSTANTIATE_TEST_SUITE_P(Variants, SerialCompleteTransfer,
                         ::testing::Values(VariantCase{TransferMode::read, false, 3},
                                           VariantCase{TransferMode::read, true, 2},
                                           VariantCase{TransferMode::read, true, 3},
                                           VariantCase{TransferMode::write, false, 3},
                                           VariantCase{TransferMode::write, true, 2},
                                           VariantCase{TransferMode::write, true, 3}));

TEST(SerialTransfer, TimeoutsInForceForEachRead) {
    for (TransferMode mode : {TransferMode::read, TransferMode::write}) {
        for (bool ci : {false, true}) {
            SCOPED_TRACE((mode == TransferMode::read ? "read " : "write ") +
                         std::string(ci ? "CI" : "AD"));
            Session run;
            run.settings.com_inputtimeout = 4321;
            run.rx.ci_flag = ci;
            run.port.segments = ci ? 2 : 3;
            ASSERT_EQ(run.go(mode).outcome, TransferOutcome::completed);
            const bool write = mode == TransferMode::write;
            const int blocks_timeout = write ? 5000 : 4321;
            std::vector<std::pair<std::size_t, int>> expected;
            expected.push_back({1, 300});
            expected.push_back({2, 300});
            expected.push_back({write ? 2u : 3u, 3000});
            for (int k = 1; k <= 128; ++k)
                expected.push_back({write ? (k == 128 ? 1u : 2u) : 1030u, blocks_timeout});
            expected.push_back({write ? 2u : 3u, blocks_timeout}); // segment-2 opening answer
            for (int k = 1; k <= 2; ++k)
                expected.push_back({write ? (k == 2 ? 1u : 2u) : 1030u, blocks_timeout});
            if (!ci) {
                expected.push_back({write ? 2u : 3u, 5000});
                for (int k = 1; k <= 14; ++k)
                    expected.push_back({write ? (k == 14 ? 1u : 2u) : 1030u, 5000});
            }
            expected.push_back({1, ci ? blocks_timeout : 5000}); // closing answer
            // One byte at a time under 300 ms until the announcement's 0xCD.
            const auto reads = run.of(PortEvent::read);
            std::size_t i = 0;
            for (; i < reads.size() && reads[i]->bytes != "\xCD"; ++i)
                EXPECT_EQ(std::make_pair(reads[i]->asked, reads[i]->timeout_ms),
                          std::make_pair(std::size_t{1}, 300));
            std::vector<std::pair<std::size_t, int>> actual;
            for (++i; i < reads.size(); ++i)
                actual.push_back({reads[i]->asked, reads[i]->timeout_ms});
            EXPECT_EQ(actual, expected);
            for (const PortEvent* e : run.of(PortEvent::read))
                EXPECT_EQ(e->mode, Handshaking::rts_cts) << "every answer is read under RTS/CTS";
            for (const PortEvent* e : run.of(PortEvent::send))
                EXPECT_EQ(e->mode, Handshaking::none) << "every send goes out without handshaking";
        }
    }
}

TEST(SerialTransfer, PausesPurgesAndRtsWhereTheProtocolPutsThem) {
    struct Case {
        TransferMode mode;
        bool flush, toggle;
        std::size_t both_purges, output_purges, rts;
        std::vector<int> distinct_sleeps;
        std::size_t sleeps;
    };
    const Case cases[] = {
        {TransferMode::read, false, false, 128, 128, 0, {30}, 256},
        {TransferMode::read, true, true, 131, 128, 129, {30}, 256},
        {TransferMode::write, false, true, 128, 128, 20, {30, 300}, 128 + 15},
        {TransferMode::write, true, false, 131, 128, 0, {30, 300}, 128 + 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.both_purges) + " " +
                     ::testing::PrintToString(c.rts));
        Session run;
        run.settings.com_flush = c.flush;
        run.settings.com_toggle = c.toggle;
        ASSERT_EQ(run.go(c.mode).outcome, TransferOutcome::completed);
        std::size_t both = 0, output = 0;
        for (const PortEvent* e : run.of(PortEvent::purge))
            (e->purged == PurgeWhat::both ? both : output) += 1;
        EXPECT_EQ(both, c.both_purges);
        EXPECT_EQ(output, c.output_purges);
        EXPECT_EQ(run.of(PortEvent::rts).size(), c.rts);
        for (const PortEvent* e : run.of(PortEvent::rts))
            EXPECT_EQ(e->mode, Handshaking::none) << "RTS is raised only with handshaking off";
        EXPECT_EQ(run.clock.sleeps.size(), c.sleeps);
        std::vector<int> distinct = run.clock.sleeps;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        EXPECT_EQ(distinct, c.distinct_sleeps);
    }
}

TEST(SerialTransfer, WritePausesBeginWhenTheLastByteHasLeft) {
    for (TransferMode mode : {TransferMode::read, TransferMode::write}) {
        for (bool ci : {false, true}) {
            SCOPED_TRACE((mode == TransferMode::read ? "read " : "write ") +
                         std::string(ci ? "CI" : "AD"));
            Session run;
            run.settings.com_toggle = true;
            run.rx.ci_flag = ci;
            run.port.segments = ci ? 2 : 3;
            ASSERT_EQ(run.go(mode).outcome, TransferOutcome::completed);
            // The receiver stores each segment-3 block and the closing header
            // during the 300 ms, so they follow the drain of what was just sent.
            std::vector<std::size_t> drained;
            const std::vector<PortEvent>& events = run.port.events;
            for (std::size_t i = 1; i + 1 < events.size(); ++i) {
                if (events[i].kind != PortEvent::drain) continue;
                EXPECT_EQ(events[i - 1].kind, PortEvent::send);
                drained.push_back(events[i - 1].bytes.size());
                EXPECT_EQ(events[i + 1].at_ms - events[i].at_ms, 300);
                EXPECT_EQ(events[i + 1].kind, PortEvent::rts);
            }
            std::vector<std::size_t> expected;
            if (mode == TransferMode::write) {
                expected.assign(ci ? 0 : 14, 1028);
                expected.push_back(64);
            }
            EXPECT_EQ(drained, expected);
            EXPECT_EQ(run.of(PortEvent::drain).size(), expected.size());
        }
    }
}

TEST(SerialTransfer, RtsFollowsTheSendsItBelongsTo) {
    Session run;
    run.settings.com_toggle = true;
    ASSERT_EQ(run.go(TransferMode::write).outcome, TransferOutcome::completed);
    // After the openings, the segment-2 and -3 blocks and the closing; never
    // after a segment-1 block in write mode.
    std::vector<std::size_t> sent_before_rts;
    std::size_t last_send = 0;
    for (const PortEvent& e : run.port.events) {
        if (e.kind == PortEvent::send) last_send = e.bytes.size();
        if (e.kind == PortEvent::rts) sent_before_rts.push_back(last_send);
    }
    std::vector<std::size_t> expected = {64, 64, 1028, 1028, 64};
    for (int k = 0; k < 14; ++k)
        expected.push_back(1028);
    expected.push_back(64);
    EXPECT_EQ(sent_before_rts, expected);
}

TEST(SerialTransfer, LogOfACompletedWriteLineByLine) {
    Session run;
    run.settings.com_flush = true;
    run.settings.com_inputtimeout = 4000;
    run.settings.com_pollingdelay = 20;
    ASSERT_EQ(run.go(TransferMode::write).outcome, TransferOutcome::completed);
    Bytes e;
    auto line = [&](const std::string& s) { e += s + "\r\n"; };
    line("writing ");
    line("comflushbuffers = true");
    line("com_togglertscts = false");
    line("com_sleep 30");
    line("com_inputtimeout 4000");
    line("com_poll\xEDngdelay 20");
    line("t1 := 7");
    line("First answer (00 CD expected):00 CD \xCD");
    line("Send $cd");
    line("response send cd (D0 expected):D0 \xD0");
    line("send $03/06");
    line("response send 03/06 (03 D1 expected):03 D1 \xD1");
    line("number of response 1 := 2");
    line("sendstring: " + hex_dump(run.image_before.substr(0, 64)));
    line("answercount 2 := 2");
    line("number of response 2 := 2");
    line("response 2 (expected 01 01 01):01 01 ");
    line("Now starting with 128 Blocks");
    for (int k = 1; k <= 128; ++k) {
        e += "write1k data " + std::to_string(k) + "\n\r";
        line("number of response 3 := " + std::string(k == 128 ? "1" : "2"));
        line(k == 128 ? "response 3 :01 " : "response 3 :01 01 ");
    }
    line("Block 1 - 128 successfull");
    line("answercount 4 :2");
    line("Now starting with 2 Blocks (Sat information)");
    line("answercount 5(1) := 2");
    line("answercount 5(2) := 1");
    line("Block 1-2 successfull ");
    line("answercount final 1");
    EXPECT_EQ(run.result.transfer_log, e);
}

TEST(SerialTransfer, LogOfACompletedReadAndItsProgress) {
    Session run;
    run.rx.ci_flag = true;
    run.port.segments = 2;
    run.port.faults.noise_before_announcement = hex({0x41, 0x00});
    ASSERT_EQ(run.go(TransferMode::read).outcome, TransferOutcome::completed);
    const std::string expected =
        "lade \r\ncomflushbuffers = false\r\ncom_togglertscts = false\r\ncom_sleep 30\r\n"
        "com_inputtimeout 5000\r\ncom_poll\xEDngdelay 50\r\nt1 := 7\r\n"
        "First answer (00 CD expected):41 00 00 CD A\xCD\r\n"
        "Send $cd\r\nresponse send cd (D0 expected):D0 \xD0\r\n"
        "send $03/06\r\nresponse send 03/06 (03 D1 expected):03 D1 \xD1\r\n"
        "number of response 1 := 2\r\nsendstring: 0x70\r\nanswercount 2 := 3\r\n"
        "number of response 2 := 3\r\nresponse 2 (expected 01 01 01):01 01 01 \r\n"
        "Now starting with 128 Blocks\r\nBlock 1 - 128 successfull\r\nanswercount 4 :3\r\n"
        "Now starting with 2 Blocks (Sat information)\r\nBlock 1-2 successfull \r\n"
        "answercount final 1\r\n";
    EXPECT_EQ(run.result.transfer_log, expected);

    // Waiting counts down from 10 until the announcement at 1.2 s; blocks
    // report the bytes assembled before them.
    ASSERT_FALSE(run.observer.waits.empty());
    EXPECT_EQ(run.observer.waits.front(), 10);
    EXPECT_EQ(run.observer.waits.back(), 9);
    ASSERT_EQ(run.observer.blocks.size(), 130u);
    EXPECT_EQ(run.observer.blocks[0], std::make_tuple(128, 1, std::size_t{64}));
    EXPECT_EQ(run.observer.blocks[127], std::make_tuple(128, 128, std::size_t{64 + 127 * 1024}));
    EXPECT_EQ(run.observer.blocks[128], std::make_tuple(2, 1, std::size_t{131200}));
    EXPECT_EQ(run.observer.blocks[129], std::make_tuple(2, 2, std::size_t{132224}));
    EXPECT_EQ(run.observer.pumps, 4 * 128);
}

TEST(SerialTransfer, UnansweredFirstOpeningIsRetriedOnceAndOtherwiseIgnored) {
    for (int unanswered : {1, 2}) {
        for (TransferMode mode : {TransferMode::read, TransferMode::write}) {
            SCOPED_TRACE(unanswered);
            Session run;
            run.port.faults.unanswered_openings = unanswered;
            ASSERT_EQ(run.go(mode).outcome, TransferOutcome::completed);
            const auto lines = run.log_lines();
            const auto at =
                std::find(lines.begin(), lines.end(), "response 2 (expected 01 01 01):");
            ASSERT_NE(at, lines.end());
            const bool write = mode == TransferMode::write;
            const std::string second = write ? "01 01 " : "01 01 01 ";
            const std::vector<std::string> retry(at + 1, at + 5);
            EXPECT_EQ(
                retry,
                (std::vector<std::string>{
                    "sendstring: (zweiter versuch) " +
                        (write ? hex_dump(run.image_before.substr(0, 64)) : "00 CD \xCD"),
                    write ? "answercount2 die zweite := 2" : "answercount2 die zweite := 3",
                    unanswered == 1
                        ? "number of response2 die zweite:= " + std::to_string(write ? 2 : 3)
                        : "number of response2 die zweite:= 0",
                    unanswered == 1 ? "response 2 die zweite:" + second : "response 2 die zweite:",
                }));
            EXPECT_EQ(*(at + 5), "Now starting with 128 Blocks");
            // The second opening answer is read without switching back to RTS/CTS.
            std::vector<const PortEvent*> opening_reads;
            for (const PortEvent* e : run.of(PortEvent::read))
                if (e->timeout_ms == 3000) opening_reads.push_back(e);
            ASSERT_EQ(opening_reads.size(), 2u);
            EXPECT_EQ(opening_reads[1]->mode, Handshaking::none);
            EXPECT_EQ(std::count(run.clock.sleeps.begin(), run.clock.sleeps.end(), 10), 1);
        }
    }
}

struct FailureCase {
    const char* name;
    TransferMode mode;
    void (*set_up)(Session&);
    std::vector<std::string> last_lines; // the log's last lines
    bool unterminated = false;           // the log ends without a line end
};

const FailureCase failures[] = {
    {"no announcement",
     TransferMode::read,
     [](Session& r) { r.port.faults.never_announce = true; },
     {"com_poll\xEDngdelay 50", "t1 := 7"}},
    {"noise without 0xCD",
     TransferMode::write,
     [](Session& r) {
         r.port.faults.never_announce = true;
         r.port.faults.noise_before_announcement = hex({0x00, 0xDC});
     },
     {"t1 := 7"}},
    {"0xCD unanswered",
     TransferMode::read,
     [](Session& r) { r.port.faults.cd_answer.clear(); },
     {"Send $cd", "response send cd (D0 expected):"}},
    {"one byte for 03",
     TransferMode::read,
     [](Session& r) { r.port.faults.mode_answer = hex({0x03}); },
     {"send $03/06", "response send 03/06 (03 D1 expected):03 "}},
    {"segment-2 opening answer short",
     TransferMode::read,
     [](Session& r) { r.port.faults.segment2_opening_answer = 2; },
     {"Block 1 - 128 successfull", "answercount 4 :2"}},
    {"short block 10",
     TransferMode::read,
     [](Session& r) { r.port.faults.short_block = 10; },
     {"Now starting with 128 Blocks", "read Block 10 nor = 1029", "Bad block : ", "RXincount : 0"}},
    {"short block in segment 2",
     TransferMode::read,
     [](Session& r) { r.port.faults.short_block = 130; },
     {"Now starting with 2 Blocks (Sat information)", "read Block 2 2 nor = 1029",
      "Bad block : ", "RXincount : 0"}},
    {"short block in segment 3",
     TransferMode::read,
     [](Session& r) { r.port.faults.short_block = 144; },
     {"Block 1-2 successfull ", "read Block 3 14 nor = 1029", "Bad block : ", "RXincount : 0"}},
    {"write block 5 unacknowledged",
     TransferMode::write,
     [](Session& r) { r.port.faults.no_ack_block = 5; },
     {"write1k data 5\n\rnumber of response 3 := 0", "response 3 :", "write Block 5 nor = 0",
      "Bad block : ", "RXincount : 0"},
     true},
    {"write block 128 unacknowledged",
     TransferMode::write,
     [](Session& r) { r.port.faults.no_ack_block = 128; },
     {"write Block 128 nor = 0", "Bad block : ", "RXincount : 0"},
     true},
    {"segment-2 block unacknowledged",
     TransferMode::write,
     [](Session& r) { r.port.faults.no_ack_block = 129; },
     {"Now starting with 2 Blocks (Sat information)", "answercount 5(1) := 0"}},
    {"segment-3 block unacknowledged",
     TransferMode::write,
     [](Session& r) { r.port.faults.no_ack_block = 140; },
     {"Block 1-2 successfull "}},
    {"closing unanswered",
     TransferMode::read,
     [](Session& r) { r.port.faults.closing_answer = 0; },
     {"Block 1-2 successfull ", "answercount final 0"}},
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.name;
}

class SerialFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(SerialFailure, EndsFailedWithTheLogUpToTheFaultAndImageUnchanged) {
    const FailureCase& c = GetParam();
    Session run;
    c.set_up(run);
    ASSERT_EQ(run.go(c.mode).outcome, TransferOutcome::failed);
    EXPECT_TRUE(run.rx.image == run.image_before);
    EXPECT_FALSE(run.rx.ci_flag);
    EXPECT_FALSE(run.port.is_open);
    const Bytes& log = run.result.transfer_log;
    const bool terminated = log.size() >= 2 && log.substr(log.size() - 2) == "\r\n";
    EXPECT_EQ(terminated, !c.unterminated);
    auto lines = run.log_lines();
    ASSERT_GE(lines.size(), c.last_lines.size());
    std::vector<std::string> tail(lines.end() - static_cast<long>(c.last_lines.size()),
                                  lines.end());
    // A short block's dump shows the bytes after the two leading ones.
    if (const int k = run.port.faults.short_block; k > 0) {
        const std::size_t at = k <= 128   ? 64 + (k - 1) * 1024u
                               : k <= 130 ? 131200 + (k - 129) * 1024u
                                          : 133312 + (k - 131) * 1024u;
        const Bytes data = run.port.memory.substr(at, 1024);
        ASSERT_GE(tail.size(), 2u);
        EXPECT_EQ(tail[tail.size() - 2],
                  "Bad block : " + hex_dump(data + crc32(data).substr(0, 3)));
        tail[tail.size() - 2] = "Bad block : ";
    }
    EXPECT_EQ(tail, c.last_lines);
}

INSTANTIATE_TEST_SUITE_P(Faults, SerialFailure, ::testing::ValuesIn(failures),
                         [](const auto& test_case) {
                             std::string n = test_case.param.name;
                             for (char& ch : n)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return n;
                         });

TEST(SerialTransfer, AnnouncementWaitEndsAfterTenSeconds) {
    Session run;
    run.port.faults.never_announce = true;
    ASSERT_EQ(run.go(TransferMode::read).outcome, TransferOutcome::failed);
    // Rounded to whole seconds, the wait gives up once more than 10 are gone.
    EXPECT_GE(run.clock.now, 10500);
    EXPECT_LE(run.clock.now, 10500 + 300);
    EXPECT_EQ(run.observer.waits.front(), 10);
    EXPECT_EQ(run.observer.waits.back(), 0);
}

TEST(SerialTransfer, PortThatDoesNotOpen) {
    Session run;
    run.port.faults.open_fails = true;
    ASSERT_EQ(run.go(TransferMode::read).outcome, TransferOutcome::port_not_opened);
    EXPECT_TRUE(run.rx.image == run.image_before);
    EXPECT_TRUE(run.port.host_stream.empty());
    EXPECT_EQ(run.log_lines().size(), 6u);
}

TEST(SerialTransfer, TwoSegmentReceiverIsDetected) {
    for (TransferMode mode : {TransferMode::read, TransferMode::write}) {
        SCOPED_TRACE(mode == TransferMode::read ? "read" : "write");
        Session run;
        run.port.segments = 2;
        ASSERT_EQ(run.go(mode).outcome, TransferOutcome::variant_detected);
        EXPECT_TRUE(run.rx.ci_flag);
        EXPECT_FALSE(run.port.is_open);
        // No closing follows the detection and no line is logged for it.
        EXPECT_EQ(run.log_lines().back(), "Block 1-2 successfull ");
        const Bytes expected = expected_host_stream(mode, 3, run.image_before);
        const std::size_t up_to_opening =
            expected.size() - (mode == TransferMode::read ? 14 * 2 + 1 : 14 * 1030 + 64);
        EXPECT_EQ(run.port.host_stream.size(), up_to_opening);
        EXPECT_EQ(run.port.host_stream, expected.substr(0, up_to_opening));
        if (mode == TransferMode::write) {
            EXPECT_TRUE(run.rx.image == run.image_before) << "a write never changes image";
            continue;
        }
        // The two complete segments are kept; the rest of the buffer is as it was.
        Bytes expected_image = run.port.memory.substr(0, layout::ci_image_size);
        expected_image.replace(0, 64, segment_header(1));
        expected_image.replace(131136, 64, segment_header(2));
        EXPECT_TRUE(run.rx.image.substr(0, layout::ci_image_size) == expected_image);
        EXPECT_TRUE(run.rx.image.substr(layout::ci_image_size) ==
                    run.image_before.substr(layout::ci_image_size));
    }
}

/// Cancels at the given block report, as a press of Cancel between two waits.
class CancelAt : public Recorder {
  public:
    CancelAt(int block, const FakeReceiverPort& port) : at_(block), port_(port) {}
    void block(int n, int k, std::size_t a) override {
        Recorder::block(n, k, a);
        if (k == at_ && !cancel_) {
            cancel_ = true;
            events_before = port_.events.size();
        }
    }
    bool cancelled() override { return cancel_; }
    std::size_t events_before = 0;

  private:
    int at_;
    const FakeReceiverPort& port_;
    bool cancel_ = false;
};

TEST(SerialTransfer, ACancelEndsItAtOnceAndKeepsNothing) {
    for (const TransferMode mode : {TransferMode::read, TransferMode::write}) {
        for (const int block : {1, 64, 128}) {
            SCOPED_TRACE(std::to_string(mode == TransferMode::read) + " at block " +
                         std::to_string(block));
            Session s;
            CancelAt observer(block, s.port);
            s.image_before = s.rx.image;
            TransferRequest request;
            request.mode = mode;
            request.mode_word = "lade ";
            request.settings = s.settings;
            const TransferResult result = run_transfer(request, s.rx, s.port, s.clock, observer);
            EXPECT_EQ(result.outcome, TransferOutcome::cancelled);
            EXPECT_EQ(s.rx.image, s.image_before);
            EXPECT_FALSE(s.rx.ci_flag);
            EXPECT_TRUE(result.transfer_log.ends_with("cancelled\r\n"));
            // Nothing reached the port after the report that cancelled, but the close.
            ASSERT_GT(observer.events_before, 0u);
            ASSERT_EQ(s.port.events.size(), observer.events_before + 1);
            EXPECT_EQ(s.port.events.back().kind, PortEvent::close);
            EXPECT_FALSE(s.port.is_open);
            EXPECT_EQ(std::get<1>(observer.blocks.back()), block);
        }
    }
}

} // namespace
} // namespace sendolin
