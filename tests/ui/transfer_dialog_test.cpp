// The transfer dialog and the read, backup, write and restore flows, driven
// offscreen against an in-process receiver on a virtual clock.

#include "../core/image_builder.h"
#include "../core/serial_fake_receiver.h"
#include "../serial/receiver_sim_process.h"

#include "image/decode.h"
#include "image/demo_image.h"
#include "image/layout.h"
#include "image/rebuild.h"
#include "ui/main/scripted_prompts.h"
#include "ui/transfer/transfer_dialog.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <random>

namespace sendolin {
namespace {

using testing::FakeReceiverPort;
using testing::random_bytes;
using testing::VirtualClock;

/// Lends the test's fake receiver to the dialog for one transfer.
class LentPort : public SerialPort {
  public:
    explicit LentPort(FakeReceiverPort& port) : port_(port) {}
    bool open(const PortSettings& s) override { return port_.open(s); }
    void close() override { port_.close(); }
    void set_handshaking(Handshaking m) override { port_.set_handshaking(m); }
    void purge(PurgeWhat w) override { port_.purge(w); }
    bool send(const Bytes& b) override { return port_.send(b); }
    Bytes read_bytes(std::size_t n, int t) override { return port_.read_bytes(n, t); }
    std::size_t input_count() override { return port_.input_count(); }
    void drain() override { port_.drain(); }
    void set_rts() override { port_.set_rts(); }
    std::string error_text() const override { return "no such device"; }

  private:
    FakeReceiverPort& port_;
};

/// The fake receiver that falls silent at its `stall_at`-th read; that read
/// then waits as a real port does, asking its interruption every slice,
/// until it is told to stop (or ten seconds pass, so a fault cannot hang).
class StallingPort : public LentPort {
  public:
    StallingPort(FakeReceiverPort& port, int stall_at, std::function<void()> while_stalled,
                 bool& interrupted)
        : LentPort(port), stall_at_(stall_at), while_stalled_(std::move(while_stalled)),
          interrupted_(interrupted) {}
    Bytes read_bytes(std::size_t n, int t) override {
        if (++reads_ != stall_at_) return LentPort::read_bytes(n, t);
        if (while_stalled_) while_stalled_();
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < give_up)
            if (stop_ && stop_()) {
                interrupted_ = true;
                break;
            }
        return {};
    }
    void set_interruption(std::function<bool()> stop) override { stop_ = std::move(stop); }

  private:
    int stall_at_;
    int reads_ = 0;
    std::function<void()> while_stalled_;
    std::function<bool()> stop_;
    bool& interrupted_; // the dialog destroys the port when the transfer ends
};

struct Flows {
    QTemporaryDir folder;
    Model model;
    ScriptedPrompts prompts;
    VirtualClock clock;
    std::unique_ptr<FakeReceiverPort> port;
    std::unique_ptr<TForm3> form3;
    std::unique_ptr<TransferFlows> flows;
    int reads_decoded = 0;
    int captions_set = 0; // the value editor's caption, set at every read
    /// What the dialog showed when its COM button was pressed.
    QString instruction;
    bool buttons_shown = false;
    int press = 1; // the COM button the "user" presses; 0 presses Cancel

    Flows() {
        model.state.start_dir = folder.path().toStdString();
        model.state.filepath = folder.path().toStdString();
        model.state.serial.com_sleep = 0;
        model.rx.image = random_bytes(layout::image_buffer_size, 1);
        new_receiver();
        form3 = std::make_unique<TForm3>(model, prompts);
        form3->set_clock(&clock);
        form3->set_port_factory([this] { return std::make_unique<LentPort>(*port); });
        flows = std::make_unique<TransferFlows>(
            model, prompts, *form3, nullptr, [this] { ++reads_decoded; },
            [this] { ++captions_set; });
    }
    FakeReceiverPort& new_receiver(int segments = 3) {
        port = std::make_unique<FakeReceiverPort>(clock);
        port->segments = segments;
        port->memory = random_bytes(layout::ad_image_size, 2);
        return *port;
    }
    /// Presses a button of the dialog as soon as the flow shows it.
    void when_shown() {
        QTimer::singleShot(0, form3.get(), [this] {
            instruction = form3->Label1->text();
            buttons_shown = form3->cmd_cancel->isVisible();
            for (QPushButton* b : form3->com_button)
                buttons_shown = buttons_shown && b->isVisible();
            if (press == 0)
                form3->cmd_cancel->click();
            else
                form3->com_button[press - 1]->click();
        });
    }
    void read() {
        when_shown();
        flows->cmd_readClick(false);
    }
    QString path(const char* name) const { return folder.filePath(name); }
    Bytes file(const char* name) const {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly)) return {};
        return f.readAll().toStdString();
    }
    void put(const char* name, const Bytes& bytes) const {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

bool ends_with(const Bytes& text, const Bytes& end) {
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

const QString offer_verify =
    "Receiver → verify reads the receiver back and compares it with what was written.";

const QString timeout_en = "Timeout \nPlease send the file %1\nto me if you get this error often.";
const QString timeout_de =
    "Keine Daten\nBitte senden Sie die Datei %1\nan mich falls dieser Fehler mehrmals auftritt";

class TransferDialogTest : public QObject {
    Q_OBJECT
  private slots:
    void dialog_shows_instruction_title_and_buttons_each_time();
    void read_completes_and_saves_the_log();
    void failed_read_keeps_image_and_says_where_the_log_is();
    void port_that_does_not_open_writes_no_log();
    void unwritable_log_is_reported_and_the_flow_goes_on();
    void progress_label_and_bar_follow_the_blocks();
    void backup_writes_the_received_image_and_leaves_the_editor_data_alone();
    void backup_that_does_not_complete_writes_nothing();
    void write_rebuilds_first_and_refusal_sends_nothing();
    void restore_sends_the_file_and_puts_everything_back();
    void restore_refusals();
    void com_button_device_can_be_chosen();
    void backup_and_restore_through_the_real_port_and_simulator();
    void received_copy_is_kept_before_the_image_is_used();
    void failed_copy_is_reported_and_the_read_goes_on();
    void verify_compares_the_receiver_with_the_last_write();
    void verify_through_the_simulator_finds_a_changed_byte();
    void unusual_file_size_asks_before_sending();
    void cancel_ends_a_transfer_in_the_middle_of_a_wait();
};

void TransferDialogTest::dialog_shows_instruction_title_and_buttons_each_time() {
    Flows f;
    const struct {
        Language language;
        bool backup;
        const char* title;
        const char* instruction;
    } cases[] = {
        {Language::english, false, "Serial reading",
         "Please turn off ird, choose com port and turn on ird again"},
        {Language::german, false, "Seriell lesen",
         "Bitte schalten Sie den Receiver aus, wählen die Schnittstelle und schalten den Receiver "
         "wieder ein"},
    };
    for (const auto& c : cases) {
        f.model.state.language = c.language;
        f.new_receiver();
        f.read(); // a completed read hides the buttons ...
        QCOMPARE(f.instruction, QString(c.instruction));
        QVERIFY(f.buttons_shown);
        QCOMPARE(f.form3->GroupBox1->title(), QString(c.title));
        QVERIFY(f.form3->isHidden());
        QVERIFY(!f.form3->com_button[0]->isVisible());
        f.press = 0; // ... and the next showing brings them back
        f.read();
        QVERIFY(f.buttons_shown);
        QCOMPARE(f.instruction, QString(c.instruction));
        QCOMPARE(f.form3->cmd_cancel->text(),
                 QString(c.language == Language::german ? "Abbruch" : "cancel"));
        f.press = 1;
    }
    QCOMPARE(f.form3->windowTitle(), QString("Sendolin"));
    QCOMPARE(f.form3->size(), QSize(266, 137));
    QVERIFY(!(f.form3->windowFlags() & Qt::WindowCloseButtonHint));
}

void TransferDialogTest::read_completes_and_saves_the_log() {
    Flows f;
    f.read();
    QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
    QCOMPARE(f.reads_decoded, 1);
    QCOMPARE(f.captions_set, 1);
    QCOMPARE(f.port->device, std::string("/dev/ttyS0"));
    QVERIFY(f.model.rx.image.substr(64, 1024) == f.port->memory.substr(64, 1024));
    const Bytes log = f.file("vorlak_error.txt");
    QVERIFY(log.rfind("loading \r\ncomflushbuffers = false\r\n", 0) == 0);
    QVERIFY(ends_with(log, "answercount final 1\r\n\r\n"));
    QVERIFY(f.prompts.messages.isEmpty());

    // A two-segment receiver: completed without a message or a log.
    QFile::remove(f.path("vorlak_error.txt"));
    f.new_receiver(2);
    f.read();
    QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
    QCOMPARE(f.reads_decoded, 2);
    QVERIFY(f.model.rx.ci_flag);
    QVERIFY(!QFile::exists(f.path("vorlak_error.txt")));
    QVERIFY(f.prompts.messages.isEmpty());
}

void TransferDialogTest::failed_read_keeps_image_and_says_where_the_log_is() {
    for (Language language : {Language::english, Language::german}) {
        Flows f;
        f.model.state.language = language;
        f.new_receiver().faults.short_block = 20;
        const Bytes before = f.model.rx.image;
        f.read();
        QCOMPARE(f.form3->outcome(), FlowOutcome::failed);
        QCOMPARE(f.reads_decoded, 0);
        QVERIFY(f.model.rx.image == before);
        const QString log_path = f.path("vorlak_error.txt");
        QCOMPARE(
            f.prompts.messages,
            QStringList{(language == Language::german ? timeout_de : timeout_en).arg(log_path)});
        const Bytes log = f.file("vorlak_error.txt");
        QVERIFY(log.find("read Block 20 nor = 1029\r\n") != Bytes::npos);
        QVERIFY(ends_with(log, "RXincount : 0\r\n\r\n"));
    }
}

void TransferDialogTest::port_that_does_not_open_writes_no_log() {
    for (Language language : {Language::english, Language::german}) {
        Flows f;
        f.model.state.language = language;
        f.port->faults.open_fails = true;
        f.read();
        QCOMPARE(f.form3->outcome(), FlowOutcome::failed);
        QCOMPARE(f.reads_decoded, 0);
        QCOMPARE(f.prompts.messages.size(), 1);
        QVERIFY(f.prompts.messages[0].startsWith(language == Language::german
                                                     ? "Konnte Com Port nicht öffnen\n"
                                                     : " Couldn't open port\n"));
        QVERIFY(!QFile::exists(f.path("vorlak_error.txt")));
    }
}

void TransferDialogTest::unwritable_log_is_reported_and_the_flow_goes_on() {
    Flows f;
    f.model.state.start_dir = f.path("no/such/folder").toStdString();
    f.read();
    QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
    QCOMPARE(f.reads_decoded, 1);
    QVERIFY(f.form3->isHidden());
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY(f.prompts.messages[0].contains("vorlak_error.txt"));
}

void TransferDialogTest::progress_label_and_bar_follow_the_blocks() {
    struct Case {
        Language language;
        bool backup;
        int ci;
        QStringList
            expected; // label at the requests of blocks 1, 129 (segment 2, block 1) and the last
    };
    const Case cases[] = {
        {Language::english,
         false,
         0,
         {"loading 1 (128) 64", "loading 1 (2)131200", "loading 14 (14)146624"}},
        {Language::german,
         true,
         1,
         {"sichern 1 (128) 64", "sichern 1 (2)131200", "sichern 2 (2)132224"}},
    };
    for (const Case& c : cases) {
        Flows f;
        f.model.state.language = c.language;
        f.model.rx.ci_flag = c.ci;
        f.new_receiver(c.ci ? 2 : 3);
        QStringList labels;
        QList<int> bar;
        int requests = 0;
        const int last = c.ci ? 130 : 144;
        f.port->on_send = [&](const Bytes& b) {
            if (b.size() != 2 || b[0] != '\x69') return;
            ++requests;
            if (requests == 1 || requests == 129 || requests == last) {
                labels << f.form3->Label1->text();
                bar << f.form3->progress->value();
            }
        };
        f.prompts.save_answers << f.path("b.bin");
        f.when_shown();
        f.flows->cmd_readClick(c.backup);
        QCOMPARE(labels, c.expected);
        QCOMPARE(bar, (QList<int>{0, 128, last - 1}));
        QCOMPARE(f.form3->progress->maximum(), last);
    }
    // Writing shows no byte counts.
    Flows f;
    QStringList labels;
    f.port->on_send = [&](const Bytes& b) {
        if (b.size() == 2 && b[0] == '\x69' && static_cast<unsigned char>(b[1]) == 0xEE)
            labels << f.form3->Label1->text();
    };
    f.when_shown();
    f.flows->cmd_writeClick(false);
    QCOMPARE(labels, (QStringList{"writing 128 (128)", "writing 2 (2)", "writing 14 (14)"}));
}

void TransferDialogTest::backup_writes_the_received_image_and_leaves_the_editor_data_alone() {
    for (bool ci : {true, false}) {
        Flows f;
        f.model.rx.ci_flag = ci;
        f.new_receiver(ci ? 2 : 3);
        const Bytes before = f.model.rx.image;
        f.prompts.save_answers << f.path("sub/backup.bin");
        QDir().mkpath(f.path("sub"));
        f.when_shown();
        f.flows->cmd_readClick(true);
        QCOMPARE(f.form3->GroupBox1->title(), QString("Serial backup"));
        const Bytes backup = f.file("sub/backup.bin");
        QCOMPARE(backup.size(), layout::image_size(ci));
        QVERIFY(backup.substr(64, 131072) == f.port->memory.substr(64, 131072));
        QVERIFY(f.model.rx.image == before);
        QCOMPARE(f.model.rx.ci_flag, ci);
        QCOMPARE(f.reads_decoded, 0);
        QCOMPARE(f.model.state.filepath, f.path("sub").toStdString());
        QCOMPARE(f.prompts.filters,
                 QStringList{"Quorin Files (*.bin) |*.bin|All Files (*.*) |*.*"});
    }
    // A two-segment receiver found during an AD backup: the file holds its 133248 bytes.
    Flows f;
    f.new_receiver(2);
    f.prompts.save_answers << f.path("detected.bin");
    f.when_shown();
    f.flows->cmd_readClick(true);
    const Bytes backup = f.file("detected.bin");
    QCOMPARE(backup.size(), layout::ci_image_size);
    QVERIFY(backup.substr(131200) == f.port->memory.substr(131200, 2048));

    {
        // OUT cannot be written after all (made a folder while the receiver
        // sent): the message says where the received image is.
        Flows g;
        g.prompts.save_answers << g.path("gone.bin");
        g.port->on_send = [&](const Bytes&) { QDir().mkpath(g.path("gone.bin")); };
        g.when_shown();
        g.flows->cmd_readClick(true);
        const QStringList copies = QDir(g.path("received")).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(g.prompts.messages,
                 QStringList{g.path("gone.bin") + " is a folder\nThe received image is kept in " +
                             g.path("received/") + copies.first() + "."});
    }
}

void TransferDialogTest::backup_that_does_not_complete_writes_nothing() {
    // Cancelled in the dialog, failed, port not opened, an existing file not confirmed.
    for (int variant = 0; variant < 4; ++variant) {
        Flows f;
        const Bytes before = f.model.rx.image;
        f.prompts.save_answers << f.path("backup.bin");
        if (variant == 0) f.press = 0;
        if (variant == 1) f.port->faults.never_announce = true;
        if (variant == 2) f.port->faults.open_fails = true;
        if (variant == 3) {
            f.put("backup.bin", "old");
            f.prompts.yes_no_answers << false;
        }
        if (variant != 3) f.when_shown();
        f.flows->cmd_readClick(true);
        if (variant == 3) {
            QCOMPARE(f.prompts.questions, QStringList{"File exist, save anyway?"});
            QCOMPARE(f.prompts.captions.first(), QString("Notice"));
            QCOMPARE(f.file("backup.bin"), Bytes("old"));
            QCOMPARE(f.port->opens, 0);
        } else {
            QVERIFY(!QFile::exists(f.path("backup.bin")));
        }
        QVERIFY(f.model.rx.image == before);
    }
}

void TransferDialogTest::write_rebuilds_first_and_refusal_sends_nothing() {
    Flows f;
    Receiver expected = f.model.rx;
    QVERIFY(!rebuild(expected, 0));
    f.when_shown();
    f.flows->cmd_writeClick(false);
    QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
    QVERIFY(f.model.rx.image == expected.image);
    QVERIFY(f.port->stored.substr(64, layout::ad_image_size - 64) ==
            expected.image.substr(64, layout::ad_image_size - 64));

    Flows g;
    g.model.rx.tables.a_chnumber[analog_tv][3] = 5000;
    const Bytes before = g.model.rx.image;
    g.flows->cmd_writeClick(false);
    QCOMPARE(g.prompts.messages.size(), 1);
    QVERIFY(g.prompts.messages[0].startsWith("The image cannot hold 5000"));
    QCOMPARE(g.port->opens, 0);
    QVERIFY(g.model.rx.image == before);
}

void TransferDialogTest::restore_sends_the_file_and_puts_everything_back() {
    Flows f;
    const Bytes file = random_bytes(layout::ci_image_size, 9);
    f.put("ci.bin", file);
    const Bytes before = f.model.rx.image;
    f.prompts.open_answers << f.path("ci.bin");
    f.when_shown();
    f.flows->cmd_writeClick(true);
    QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
    QCOMPARE(f.form3->GroupBox1->title(), QString("restoring backup "));
    QCOMPARE(f.prompts.filters, QStringList{"Quorin Files (*.bin)|*.bin|Alle Dateien (*.*)|*.*"});
    // Two segments went out although ci_flag was clear; the receiver got the file.
    QVERIFY(f.port->stored.substr(0, layout::ci_image_size) == file);
    QCOMPARE(f.port->events.back().kind, testing::PortEvent::close);
    QVERIFY(!f.model.rx.ci_flag);
    QVERIFY(f.model.rx.image == before);
    QCOMPARE(f.prompts.busy_depth, 0);
}

void TransferDialogTest::restore_refusals() {
    Flows f;
    f.prompts.open_answers << f.path("missing.bin");
    f.flows->cmd_writeClick(true);
    QCOMPARE(f.prompts.messages, QStringList{"File not found"});

    f.put("huge.bin", Bytes(layout::image_buffer_size + 1, 'x'));
    f.prompts.open_answers << f.path("huge.bin");
    const Bytes before = f.model.rx.image;
    f.flows->cmd_writeClick(true);
    QCOMPARE(f.prompts.messages.size(), 2);
    QVERIFY(f.prompts.messages[1].contains("200001 bytes"));
    QVERIFY(f.prompts.messages[1].endsWith("Nothing was sent."));
    QCOMPARE(f.port->opens, 0);
    QVERIFY(f.model.rx.image == before);
}

void TransferDialogTest::com_button_device_can_be_chosen() {
    Flows f;
    QCOMPARE(f.form3->device_of(2), default_com_device(2));
    QMenu menu;
    f.form3->fill_device_menu(2, menu);
    QAction* other = menu.findChild<QAction*>("other_device");
    QVERIFY(other);
    QVERIFY(menu.actions().first()->isChecked()); // the default, as nothing was chosen
    f.prompts.text_answers << "/dev/ttyUSB7";
    other->trigger();
    QCOMPARE(f.model.state.serial.com_device[1], std::string("/dev/ttyUSB7"));
    QVERIFY(f.form3->com_button[1]->toolTip().startsWith("Com 2: /dev/ttyUSB7"));
    f.press = 2;
    f.read();
    QCOMPARE(f.port->device, std::string("/dev/ttyUSB7"));

    // Back to the default through the menu's first entry.
    QMenu again;
    f.form3->fill_device_menu(2, again);
    QVERIFY(!again.actions().first()->isChecked());
    again.actions().first()->trigger();
    QVERIFY(f.model.state.serial.com_device[1].empty());
    QVERIFY(f.form3->com_button[1]->toolTip().startsWith(
        "Com 2: " + QString::fromStdString(default_com_device(2))));
}

void TransferDialogTest::backup_and_restore_through_the_real_port_and_simulator() {
    Flows f;
    f.form3->set_port_factory(nullptr); // the Qt serial port
    f.form3->set_clock(nullptr);
    const std::string folder = f.folder.path().toStdString();
    const Bytes memory = random_bytes(layout::ad_image_size, 4);
    f.put("memory.bin", memory);
    {
        testing::ReceiverSimProcess sim(folder, {"--delay", "1", folder + "/memory.bin"});
        QVERIFY(!sim.device().empty());
        f.model.state.serial.com_device[2] = sim.device();
        f.press = 3;
        f.prompts.save_answers << f.path("backup.bin");
        f.when_shown();
        f.flows->cmd_readClick(true);
        QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
        QCOMPARE(sim.wait_for_exit(), 0);
    }
    const Bytes backup = f.file("backup.bin");
    QCOMPARE(backup.size(), layout::ad_image_size);
    QVERIFY(backup.substr(64, 131072) == memory.substr(64, 131072));
    QVERIFY(backup.substr(133312) == memory.substr(133312));
    {
        testing::ReceiverSimProcess sim(folder,
                                        {"--delay", "1", "--store", folder + "/stored.bin"});
        QVERIFY(!sim.device().empty());
        f.model.state.serial.com_device[2] = sim.device();
        f.prompts.open_answers << f.path("backup.bin");
        f.when_shown();
        f.flows->cmd_writeClick(true);
        QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
        QCOMPARE(sim.wait_for_exit(), 0);
    }
    QVERIFY(f.file("stored.bin") == backup);
    // The only message offers the verify.
    QCOMPARE(f.prompts.messages, QStringList{offer_verify});
}

QStringList received_copies_in(const Flows& f) {
    return QDir(f.path("received")).entryList(QDir::Files, QDir::Name);
}

void TransferDialogTest::received_copy_is_kept_before_the_image_is_used() {
    Flows f;
    QStringList at_decoding;
    f.flows = std::make_unique<TransferFlows>(
        f.model, f.prompts, *f.form3, nullptr, [&] { at_decoding = received_copies_in(f); }, [] {});
    f.read();
    QCOMPARE(at_decoding.size(), 1);
    QVERIFY(
        QRegularExpression("^\\d{4}-\\d\\d-\\d\\d_\\d{6}\\.bin$").match(at_decoding[0]).hasMatch());
    const QByteArray copy = [&] {
        QFile file(f.path("received/") + at_decoding[0]);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY(copy.toStdString() == f.model.rx.image.substr(0, layout::ad_image_size));

    // A backup keeps its copy too, the same bytes as the backup file.
    f.new_receiver();
    f.prompts.save_answers << f.path("backup.bin");
    f.when_shown();
    f.flows->cmd_readClick(true);
    const QStringList copies = received_copies_in(f);
    QCOMPARE(copies.size(), 2);
    QFile newest(f.path("received/") + copies.last());
    QVERIFY(newest.open(QIODevice::ReadOnly));
    QVERIFY(newest.readAll().toStdString() == f.file("backup.bin"));
    QVERIFY(f.prompts.messages.isEmpty());
}

void TransferDialogTest::failed_copy_is_reported_and_the_read_goes_on() {
    Flows f;
    f.put("received", "a file in the folder's place");
    f.read();
    QCOMPARE(f.reads_decoded, 1);
    QCOMPARE(f.prompts.messages.size(), 1);
    QVERIFY2(f.prompts.messages[0].startsWith("The received image could not be kept as a copy: ") &&
                 f.prompts.messages[0].contains(f.path("received")),
             qPrintable(f.prompts.messages[0]));
}

void TransferDialogTest::verify_compares_the_receiver_with_the_last_write() {
    Flows f;
    f.flows->cmd_verifyClick();
    QCOMPARE(f.prompts.messages,
             QStringList{"Nothing was written to the receiver in this run, so there is nothing to "
                         "verify."});
    QCOMPARE(f.port->opens, 0);

    f.model.rx = demo_receiver(DemoVariant::ad);
    f.prompts.messages.clear();
    f.when_shown();
    f.flows->cmd_writeClick(false);
    QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
    QCOMPARE(f.prompts.messages, QStringList{offer_verify});
    const Bytes stored = f.port->stored;
    const Bytes image_after_write = f.model.rx.image;
    const Bytes first_name(f.model.rx.tables.d_ch[0][0]);

    const struct {
        Language language;
        std::size_t changed_byte; // 0: none
        QString answer;
    } cases[] = {
        {Language::english, 0, "identical"},
        {Language::german, 0, "identisch"},
        // The first letter of the first digital TV channel's name.
        {Language::english, layout::tv_area + digital_channel::name,
         "satellite 1 (Astra 19.2E): 1 digital TV channel differs"},
        {Language::german, layout::tv_area + digital_channel::name,
         "Satellit 1 (Astra 19.2E): 1 digitaler TV-Kanal unterscheidet sich"},
        // A byte no list uses.
        {Language::english, layout::transponder_area_end - 1,
         "image: 1 byte outside the lists and settings differs"},
    };
    for (const auto& c : cases) {
        f.model.state.language = c.language;
        f.new_receiver().memory = stored;
        if (c.changed_byte) f.port->memory[c.changed_byte] ^= 0x20;
        f.prompts.messages.clear();
        f.when_shown();
        f.flows->cmd_verifyClick();
        QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
        QCOMPARE(f.form3->GroupBox1->title(),
                 QString(c.language == Language::german ? "Seriell lesen" : "Serial reading"));
        QCOMPARE(f.prompts.messages, QStringList{c.answer});
        // The read went into a buffer of its own.
        QVERIFY(f.model.rx.image == image_after_write);
        QVERIFY(f.model.rx.tables.d_ch[0][0] == first_name);
        QCOMPARE(f.reads_decoded, 0);
    }
}

void TransferDialogTest::verify_through_the_simulator_finds_a_changed_byte() {
    Flows f;
    f.form3->set_port_factory(nullptr);
    f.form3->set_clock(nullptr);
    f.model.rx = demo_receiver(DemoVariant::ad);
    const std::string folder = f.folder.path().toStdString();
    // Two sessions: the write, then the verify's read of what it stored.
    for (const bool corrupt : {false, true}) {
        std::vector<std::string> options = {"--delay", "1", "--sessions", "2"};
        if (corrupt)
            options.insert(options.end(),
                           {"--corrupt-store", // the first letter of slot 1's name
                            std::to_string(layout::satname_area + layout::satname_size)});
        testing::ReceiverSimProcess sim(folder, options);
        QVERIFY(!sim.device().empty());
        f.model.state.serial.com_device[0] = sim.device();
        f.prompts.messages.clear();
        f.when_shown();
        f.flows->cmd_writeClick(false);
        QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
        f.when_shown();
        f.flows->cmd_verifyClick();
        QCOMPARE(f.form3->outcome(), FlowOutcome::completed);
        QCOMPARE(sim.wait_for_exit(), 0);
        QCOMPARE(f.prompts.messages.size(), 2);
        QCOMPARE(f.prompts.messages[1],
                 QString(corrupt ? "satellite 2 (Hotbird 13.0E): name differs" : "identical"));
    }
}

void TransferDialogTest::unusual_file_size_asks_before_sending() {
    Flows f;
    f.model.rx = demo_receiver(DemoVariant::ad);
    f.model.state.loaded_file_size = 1000;
    f.prompts.ok_cancel_answers << false;
    f.flows->cmd_writeClick(false);
    QCOMPARE(f.port->opens, 0);
    QCOMPARE(f.prompts.questions.size(), 1);
    QVERIFY(f.prompts.questions[0].startsWith(
        "The file is 1000 bytes long, so it is probably no receiver image"));
    QVERIFY(f.prompts.questions[0].endsWith("\nSend it to the receiver all the same?"));
    QCOMPARE(f.prompts.ok_cancel_defaults, QList<DefaultAnswer>{DefaultAnswer::cancel});

    // Restore of such a file: Cancel sends nothing and puts the image back, OK sends it.
    f.model.state.loaded_file_size = 0;
    const Bytes before = f.model.rx.image;
    f.put("odd.bin", Bytes(1000, 'x'));
    for (const bool ok : {false, true}) {
        f.prompts.open_answers << f.path("odd.bin");
        f.prompts.ok_cancel_answers << ok;
        if (ok) f.when_shown();
        f.flows->cmd_writeClick(true);
        QCOMPARE(f.port->opens, ok ? 1 : 0);
        QVERIFY(f.model.rx.image == before);
        QVERIFY(!f.model.rx.ci_flag);
    }
    QVERIFY(f.port->stored.substr(64, 936) == Bytes(936, 'x'));
    QVERIFY(f.prompts.unexpected.isEmpty());
}

void TransferDialogTest::cancel_ends_a_transfer_in_the_middle_of_a_wait() {
    for (const bool backup : {false, true}) {
        Flows f;
        f.put("old.bin", "the user's old file");
        const Bytes image_before = f.model.rx.image;
        bool cancel_shown = false;
        bool interrupted = false;
        f.form3->set_port_factory([&] {
            auto port = std::make_unique<StallingPort>(
                *f.port, 40,
                [&] {
                    // The user presses Cancel while the read waits.
                    QTimer::singleShot(0, f.form3.get(), [&] {
                        cancel_shown = f.form3->cmd_cancel->isVisible();
                        f.form3->cmd_cancel->click();
                    });
                },
                interrupted);
            return port;
        });
        f.when_shown();
        if (backup) {
            f.prompts.save_answers << f.path("old.bin");
            f.prompts.yes_no_answers << true; // "File exist"
            f.flows->cmd_readClick(true);
        } else {
            f.flows->cmd_readClick(false);
        }
        QVERIFY(interrupted);
        QVERIFY(cancel_shown);
        QVERIFY(!f.form3->isVisible());
        QCOMPARE(f.form3->outcome(), FlowOutcome::cancelled);
        QCOMPARE(f.reads_decoded, 0);
        QVERIFY(f.model.rx.image == image_before);
        QVERIFY(f.prompts.messages.isEmpty());
        QCOMPARE(f.file("old.bin"), Bytes("the user's old file"));
        QVERIFY(!QDir(f.folder.path()).exists("received"));
        QVERIFY(ends_with(f.file("vorlak_error.txt"), "\r\ncancelled\r\n\r\n"));
        QVERIFY(!f.port->is_open);
    }
}

} // namespace
} // namespace sendolin

QTEST_MAIN(sendolin::TransferDialogTest)
#include "transfer_dialog_test.moc"
