/*
 * Carries out two menu commands on whole channel lists: writing them to a file and sorting them
 * after a second image. Both ask for a path first, end quietly when it is empty, mark the slow
 * part as busy and report through tell once the busy state is over.
 */
#include "ui/import/list_transfer_flows.h"

#include "ui/main/qt_convert.h"
#include "image/decode.h"
#include "image/image_file.h"
#include "image/receiver_type.h"
#include "import/list_export.h"
#include "import/vdr_writer.h"
#include "import/reference_order.h"

#include <QFileInfo>

#include <memory>

namespace sendolin {
namespace {

const char* const export_filter =
    "DVB2000 (*.dvb)|*.dvb|CSV (*.csv)|*.csv|VDR channels.conf (*.conf)|*.conf";

// An empty message opens no window, so callers can pass a notice without testing it.
void tell(Prompts& prompts, QWidget* parent, const Model& model, const Message& message) {
    if (!message.empty())
        prompts.message(parent, QString::fromStdString(message.in(model.state.language)));
}

} // namespace

void export_channels(QWidget* parent, Model& model, Prompts& prompts, std::optional<int> slot) {
    const QString path = prompts.save_file(parent, file_name_text(model.state.dvb_path),
                                           export_filter, "dvb");
    if (path.isEmpty() || !may_overwrite(prompts, parent, path, model.state.language)) return;
    const std::string file = file_name_of(path);
    const EditTables& t = model.rx.tables;
    prompts.busy(true);
    // The file's name alone decides the format, whichever filter was picked in the prompt.
    const ExportFormat format = export_format_of(file);
    // CSV takes the optional slot itself and an analog display order that depends on the receiver
    // type; the other two formats take the list made by export_slots.
    const ExportResult result =
        format == ExportFormat::csv
            ? export_csv(t, model.rx.ci_flag, slot,
                         uses_filtered_analog_order(model.state.receiver_type) ? t.a_satdisp2
                                                                               : t.a_satdisp)
        : format == ExportFormat::vdr ? export_vdr(t, model.rx.ci_flag, export_slots(t, slot))
                                      : export_dvb2000(t, model.rx.ci_flag, export_slots(t, slot));
    // A failed write replaces the export's own notice, so one message at most appears.
    const std::optional<Message> refusal = write_export(file, result);
    prompts.busy(false);
    tell(prompts, parent, model, refusal ? *refusal : result.notice());
}

bool order_like_another_image(QWidget* parent, Model& model, Prompts& prompts) {
    const QString path =
        prompts.open_file(parent, file_name_text(model.state.start_dir), image_open_filter);
    if (path.isEmpty()) return false;
    // The second image gets a Receiver of its own, so reading and decoding it leaves the open one
    // untouched.
    auto reference = std::make_unique<Receiver>();
    if (const auto refusal = read_image_file(*reference, file_name_of(path))) {
        tell(prompts, parent, model, *refusal);
        return false;
    }
    prompts.busy(true);
    // The tables compared next are filled from the image by this call, so it must come first.
    decode_image(*reference);
    const ReorderResult result = order_like_reference(model.rx.tables, model.rx.ci_flag,
                                                      reference->tables, reference->ci_flag);
    prompts.busy(false);
    tell(prompts, parent, model, result.summary(model.rx.tables));
    return !result.satellites.empty();
}

} // namespace sendolin
