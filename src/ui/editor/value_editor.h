#pragma once

#include "model/app_state.h"
#include "model/lists.h"
#include "model/panel_texts.h"
#include "ui/editor/value_controls.h"
#include "ui/main/prompts.h"

#include <QDialog>

#include <functional>
#include <memory>

class QPushButton;
class QStackedWidget;

namespace sendolin {

class AnalogChannelPage;
class ModelEvents;
class ConfigPage;
class DigitalChannelPage;
class EditSession;
class GeneralPage;
class SatellitePage;
class TransponderPage;

/// The pages of the value editor, in the order of its page stack.
enum class ValuePage {
    satellite,
    general,
    analog_channel,
    transponder,
    digital_channel,
    configuration
};

/// What the value editor changes in the main window while it is open.
struct ValueEditorHooks {
    /// The main window's editing session, which the pages' controls use.
    std::function<EditSession*()> session;
    /// A satellite got a new name: the selected row of the satellite list shows it.
    std::function<void(const Bytes& name)> satellite_renamed;
    /// The colour chooser closed: the lists repaint what they show at once.
    std::function<void()> colours_chosen;
    /// Runs one edit of a value control of `page`; without it the edit runs as it is.
    std::function<void(ValuePage page, const std::function<void()>& edit)> edit_step;
};

/// The main window's lists as the record pages see them while the dialog is
/// open: where the record is, and the rows and panels an edit rewrites.
struct ChannelListHooks {
    /// The list's current row when it is selected, else -1.
    std::function<int(ListId list)> selected_row;
    /// The session wrote a row of a channel list or the transponder list.
    std::function<void()> rows_written;
    /// The number-display refresh of "hex" or "dec", whichever is down: the
    /// digital channel panel and page show the selected channel again.
    std::function<void()> digital_refresh;
    /// The session moved the transponder list's selection: the lists and the
    /// transponder page show it.
    std::function<void()> transponder_moved;
};

/// What a page of the value editor works with: the model, the questions,
/// the main window's lists and hooks while the dialog is open, and the
/// dialog that holds the page (the parent of its questions).
class ValuePageHost {
  public:
    virtual Model& model() = 0;
    virtual Prompts& prompts() = 0;
    virtual const ValueEditorHooks& hooks() const = 0;
    virtual const ChannelListHooks& list_hooks() const = 0;
    /// The main window's session; none before the window has one.
    EditSession* session() const { return hooks().session ? hooks().session() : nullptr; }
    /// The texts' context of the current view, variant, receiver and language.
    virtual PanelContext panel_context() const = 0;
    /// Shows the message of a typed entry that was no valid integer.
    virtual void invalid_integer(const Message& message) = 0;
    virtual QWidget& dialog() = 0;

  protected:
    ~ValuePageHost() = default;
};

/// The value editor: one modal dialog with six pages. Every value control
/// writes into the model at once, on every page but the configuration page
/// through the main window's session; "Exit" only closes it.
class Tform_change : public QDialog, public ValueEditRunner, public ValuePageHost {
    Q_OBJECT
  public:
    Tform_change(Model& model, Prompts& prompts, QWidget* parent = nullptr);
    ~Tform_change() override;

    void set_hooks(ValueEditorHooks hooks) { hooks_ = std::move(hooks); }
    const ValueEditorHooks& hooks() const override { return hooks_; }
    void set_list_hooks(ChannelListHooks hooks) { list_hooks_ = std::move(hooks); }
    const ChannelListHooks& list_hooks() const override { return list_hooks_; }

    /// Shows the group boxes of the page and hides every other one, places
    /// "Exit", sizes the form and applies the page's variant rules and
    /// captions; the configuration page also loads the program settings.
    void show_page(ValuePage page);
    ValuePage current_page() const { return page_; }
    /// The container of a page's group boxes.
    QWidget* page(ValuePage page) const;

    // The main window's selections preload the pages' controls through these.
    void satellite_selected();
    void general_loaded();
    /// Shows every load's general settings from then on.
    void follow(ModelEvents& events);
    void analog_channel_selected();
    void transponder_selected();
    /// `with_name` false for the hexadecimal refresh, which leaves the name box as it is.
    void digital_channel_selected(bool hex, bool with_name = true);

    void cmd_exitClick();
    /// The caption for the current language.
    void retranslate();
    void run_value_edit(const std::function<void()>& edit) override;
    /// Runs every time the dialog becomes active.
    void FormActivate();

    Model& model() override { return model_; }
    Prompts& prompts() override { return prompts_; }
    PanelContext panel_context() const override;
    void invalid_integer(const Message& message) override;
    QWidget& dialog() override { return *this; }

    QStackedWidget* pages = nullptr;
    QPushButton* cmd_exit = nullptr;
    std::unique_ptr<SatellitePage> satellite;
    std::unique_ptr<GeneralPage> general;
    std::unique_ptr<AnalogChannelPage> analog_channel;
    std::unique_ptr<TransponderPage> transponder;
    std::unique_ptr<DigitalChannelPage> digital_channel;
    std::unique_ptr<ConfigPage> config;

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    Model& model_;
    Prompts& prompts_;
    ValueEditorHooks hooks_;
    ChannelListHooks list_hooks_;
    ValuePage page_ = ValuePage::satellite;
};

} // namespace sendolin
