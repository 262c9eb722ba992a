#pragma once
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QWidget>

// Pictures the start screen draws itself, so it needs no files besides its background.

enum class ToolGlyph { Settings, Papers, Editor, Minimise, Close, History };

// A white line drawing for a tool button, `size` pixels square.
QIcon ToolIcon(ToolGlyph glyph, int size);
// The stopwatch beside the start button's caption.
QIcon StopwatchIcon(int size);
// The built-in background, used when the background picture cannot be loaded.
QImage FallbackBackground(QSize size);

// The big start title: one centred line with a soft drop shadow, transparent around it.
class TitleText : public QWidget {
    Q_OBJECT
public:
    explicit TitleText(QWidget* parent = nullptr);
    void setText(const QString& text);
    QString text() const { return text_; }
    // The font the title is drawn in: its own, made smaller for a title too long to fit.
    QFont fittedFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString text_;
};

// A drop-down list for dark backgrounds: draws its own arrow (the style sheet that
// colours it drops the native one), opens wide enough for long paper names but never
// wider than the screen, and ends a name too long to show with "…".
class DropList : public QComboBox {
    Q_OBJECT
public:
    explicit DropList(QWidget* parent = nullptr);
    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
