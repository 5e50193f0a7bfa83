#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

// The text-topic popup: a multi-line field in which the learner describes a
// topic, a create button and a close button. It is a window of its own over
// the screen, so its owner scales it (updateSize) and places it; the owner
// connects createPressed() to its scene-by-text request.
//
// The create button is disabled whenever an edit by the learner leaves the
// text empty, and enabled otherwise; clearText() leaves it as it is, so a
// popup reopened after a topic may offer create with an empty text (the
// owner then says the text is empty).
class TextTopicPopup : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the screen that offers it")

    Q_PROPERTY(QString text READ getText NOTIFY textChanged)
    Q_PROPERTY(bool createEnabled READ isCreateEnabled NOTIFY createEnabledChanged)
    Q_PROPERTY(bool opened READ isOpened NOTIFY openedChanged)
    Q_PROPERTY(double scale READ scale NOTIFY geometryChanged)
    Q_PROPERTY(double top READ top NOTIFY geometryChanged)
    Q_PROPERTY(double designWidth READ designWidth CONSTANT)
    Q_PROPERTY(double designHeight READ designHeight CONSTANT)
    // Geometry of the popup's window in pixels (design units × scale).
    Q_PROPERTY(double pixelX READ pixelX NOTIFY geometryChanged)
    Q_PROPERTY(double pixelY READ pixelY NOTIFY geometryChanged)
    Q_PROPERTY(double pixelWidth READ pixelWidth NOTIFY geometryChanged)
    Q_PROPERTY(double pixelHeight READ pixelHeight NOTIFY geometryChanged)

public:
    // The popup in design units: the full width, this high.
    static constexpr double DesignWidth = 1200.0;
    static constexpr double DesignHeight = 900.0;

    explicit TextTopicPopup(QObject *parent = nullptr);

    // Takes the owner's display scale: position and size are multiplied by
    // it and the inner panel is drawn at it.
    Q_INVOKABLE void updateSize(double scale);
    // Places the popup's top, in design units from the top of the screen.
    void setTop(double top);
    Q_INVOKABLE void clearText();
    Q_INVOKABLE QString getText() const { return m_text; }

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

    // The learner's edit of the field (also a paste).
    Q_INVOKABLE void editText(const QString &text);
    Q_INVOKABLE void pressCreate();
    Q_INVOKABLE void pressClose() { close(); }
    Q_INVOKABLE void releaseClose() { close(); }

    bool isCreateEnabled() const { return m_createEnabled; }
    bool isOpened() const { return m_opened; }
    double scale() const { return m_scale; }
    double top() const { return m_top; }
    double designWidth() const { return DesignWidth; }
    double designHeight() const { return DesignHeight; }
    double pixelX() const { return 0.0; }
    double pixelY() const { return m_top * m_scale; }
    double pixelWidth() const { return DesignWidth * m_scale; }
    double pixelHeight() const { return DesignHeight * m_scale; }

signals:
    void textChanged();
    void createEnabledChanged();
    void openedChanged();
    void geometryChanged();
    // The create button was pressed while enabled.
    void createPressed();

private:
    void setText(const QString &text);
    void setCreateEnabled(bool enabled);

    QString m_text;
    bool m_createEnabled = true;
    bool m_opened = false;
    double m_scale = 1.0;
    double m_top = 600.0;
};
