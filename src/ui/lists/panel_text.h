#pragma once

#include <QLabel>

#include <string>

namespace sendolin {

/// A read-only text panel of the main window; a click opens the value editor.
/// Disabled panels receive no clicks.
class PanelText : public QLabel {
    Q_OBJECT
  public:
    explicit PanelText(QWidget* parent = nullptr);
    /// Shows a text whose lines are joined with CR, as the panel builders make them.
    void set_panel_text(const std::string& utf8_text);

    /// Panel lines are 13 pixels apart whatever the font, as the layout expects.
    static constexpr int line_height = 13;

  signals:
    void clicked();

  protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace sendolin
