// The export and reorder flows the menu bar will call, answered through the scripted prompts.

#include "image/decode.h"
#include "image/image_file.h"
#include "ui/import/list_transfer_flows.h"
#include "ui/main/scripted_prompts.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace sendolin {
namespace {

const QString examples = SENDOLIN_SOURCE_DIR "/examples/";

std::unique_ptr<Model> demo_model() {
    auto model = std::make_unique<Model>();
    if (read_image_file(model->rx, (examples + "demo-ad.bin").toStdString()))
        qFatal("cannot read demo-ad.bin");
    decode_image(model->rx);
    model->state.dvb_path = "/lists";
    return model;
}

} // namespace

class ListTransferFlowsTest : public QObject {
    Q_OBJECT
  private slots:
    void exportAsksForTheFileAndWritesTheFormatItsNameSays();
    void orderLikeAnotherImageShowsTheSummary();
};

void ListTransferFlowsTest::exportAsksForTheFileAndWritesTheFormatItsNameSays() {
    QTemporaryDir dir;
    auto model = demo_model();
    ScriptedPrompts prompts;
    prompts.save_answers << dir.filePath("all.csv") << dir.filePath("one.dvb")
                         << dir.filePath("channels.conf") << QString();
    export_channels(nullptr, *model, prompts, std::nullopt);
    export_channels(nullptr, *model, prompts, 0);
    export_channels(nullptr, *model, prompts, 0);
    export_channels(nullptr, *model, prompts, std::nullopt); // cancelled
    QCOMPARE(prompts.filters,
             QStringList(4, "DVB2000 (*.dvb)|*.dvb|CSV (*.csv)|*.csv|VDR channels.conf "
                            "(*.conf)|*.conf"));
    QCOMPARE(prompts.folders.first(), QString("/lists"));
    QFile csv(dir.filePath("all.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    QVERIFY(csv.readLine().startsWith("\xEF\xBB\xBFsat,satellite,list,number,name,"));
    QFile dvb(dir.filePath("one.dvb"));
    QVERIFY(dvb.open(QIODevice::ReadOnly));
    QVERIFY(dvb.size() > 0 && dvb.size() % 64 == 0);
    QFile vdr(dir.filePath("channels.conf"));
    QVERIFY(vdr.open(QIODevice::ReadOnly));
    QVERIFY(vdr.readLine().startsWith(":")); // the satellite's group delimiter
    QCOMPARE(vdr.readLine().count(':'), 12);
    QVERIFY(prompts.messages.isEmpty());
    QCOMPARE(prompts.busy_depth, 0);
    QVERIFY(prompts.unexpected.isEmpty());
}

void ListTransferFlowsTest::orderLikeAnotherImageShowsTheSummary() {
    auto model = demo_model();
    const EditTables before = model->rx.tables;
    ScriptedPrompts prompts;
    prompts.open_answers << examples + "demo-ad.bin"
                         << "/nonexistent/reference.bin";
    QVERIFY(order_like_another_image(nullptr, *model, prompts));
    QCOMPARE(prompts.messages.size(), 1);
    QVERIFY(prompts.messages[0].contains("channels placed in the order of reference satellite"));
    // Like itself: every record where it was.
    QVERIFY(model->rx.tables.d_ch == before.d_ch);
    QVERIFY(model->rx.tables.a_ch == before.a_ch);

    QVERIFY(!order_like_another_image(nullptr, *model, prompts));
    QCOMPARE(prompts.messages.size(), 2);
    QVERIFY(!prompts.messages[1].isEmpty() && !prompts.messages[1].contains("placed"));
    QCOMPARE(prompts.busy_depth, 0);
}

} // namespace sendolin

QTEST_MAIN(sendolin::ListTransferFlowsTest)
#include "list_transfer_flows_test.moc"
