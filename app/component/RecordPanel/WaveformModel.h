#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QRectF>

// The bars of a recording waveform as the view draws them: one row per bar
// with its rectangle in the waveform's units. The desktop form's bars carry
// a cap line across each outer end.
class WaveformModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a recording panel")

    Q_PROPERTY(bool capped READ isCapped CONSTANT)
    Q_PROPERTY(qreal fieldWidth READ fieldWidth CONSTANT)
    Q_PROPERTY(qreal fieldHeight READ fieldHeight CONSTANT)
    Q_PROPERTY(QString barColor READ barColor CONSTANT)

public:
    enum Role
    {
        BarXRole = Qt::UserRole + 1,
        BarYRole,
        BarWidthRole,
        BarHeightRole,
        CappedRole,
        BarColorRole
    };
    static constexpr int BarCount = 32;
    static constexpr qreal CapThickness = 3.0;

    WaveformModel(qreal fieldWidth, qreal fieldHeight, bool capped, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    bool isCapped() const { return m_capped; }
    qreal fieldWidth() const { return m_fieldWidth; }
    qreal fieldHeight() const { return m_fieldHeight; }
    QString barColor() const { return QStringLiteral("#01D28C"); }

    const QList<QRectF> &bars() const { return m_bars; }
    // Replaces every bar; rows that did not move raise no change.
    void setBars(const QList<QRectF> &bars);

private:
    qreal m_fieldWidth;
    qreal m_fieldHeight;
    bool m_capped;
    QList<QRectF> m_bars;
};
