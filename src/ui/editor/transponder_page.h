#pragma once

#include "editing/values/transponder_values.h"

#include <QGroupBox>

namespace sendolin {

class ValuePageHost;
class ValueEdit;
class ValueField;

/// The transponder page: the record of the selected row of the transponder
/// list, edited through the main window's session.
class TransponderPage {
  public:
    TransponderPage(ValuePageHost& host, QWidget* container);

    /// A transponder was selected: every control shows its value.
    void transponder_selected();
    /// The launcher's captions.
    void opened();

    void txt_dfreqCommit();
    void txt_dsymbolrateCommit();
    void lbl_dpolMouseDown();
    void lbl_dfecMouseDown(const Click& click);

    QGroupBox* frm_dtr_frequency = nullptr;
    QGroupBox* frm_dtr_polarity = nullptr;
    QGroupBox* frm_dtr3 = nullptr;
    QGroupBox* frm_dtr4 = nullptr;
    ValueEdit* txt_dfreq = nullptr;
    ValueField* lbl_dpol = nullptr;
    ValueEdit* txt_dsymbolrate = nullptr;
    ValueField* lbl_dfec = nullptr;

  private:
    /// The record the page shows, or none without a selected row.
    const Record* record() const;
    void commit(TransponderField box, ValueEdit& edit);
    void press(TransponderField field, ValueField& label, const Click& click);
    /// The transponder list shows the row the session wrote.
    void rows_written();

    ValuePageHost& host_;
};

} // namespace sendolin
