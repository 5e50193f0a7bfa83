#pragma once

#include <QObject>
#include <QPointF>
#include <QQmlEngine>
#include <QSizeF>

class QXAIRobot;
class RobotItem;

Q_MOC_INCLUDE("QXAIRobot.h")
Q_MOC_INCLUDE("RobotItem.h")

// The hint popup of the conversation screens: one robot bubble beside one
// robot avatar. The screens scale it by their view scale at start and
// never open it themselves.
class RobotHintPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by its conversation screen")
    Q_PROPERTY(RobotItem *bubble READ bubble CONSTANT)
    Q_PROPERTY(QXAIRobot *robot READ robot CONSTANT)
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QPointF position READ position NOTIFY geometryChanged)
    Q_PROPERTY(QSizeF size READ size NOTIFY geometryChanged)
    Q_PROPERTY(QPointF bubblePosition READ bubblePosition NOTIFY geometryChanged)
    Q_PROPERTY(double bubbleScale READ bubbleScale NOTIFY geometryChanged)
    Q_PROPERTY(QPointF robotPosition READ robotPosition NOTIFY geometryChanged)
    Q_PROPERTY(double robotScale READ robotScale NOTIFY geometryChanged)
    Q_PROPERTY(bool transparent READ isTransparent NOTIFY geometryChanged)
    Q_PROPERTY(bool resizable READ isResizable NOTIFY geometryChanged)
    // The factor updateSize() applied (1 until then).
    Q_PROPERTY(double viewScale READ viewScale NOTIFY geometryChanged)

public:
    // The design geometry, before any scaling: a 1200 × 400 panel with the
    // bubble at its left and the robot at its top right.
    static constexpr QSizeF DesignSize{1200.0, 400.0};
    static constexpr QPointF DesignBubblePosition{0.0, 60.0};
    static constexpr QPointF DesignRobotPosition{956.0, 16.0};

    explicit RobotHintPanel(QObject *parent = nullptr);

    RobotItem *bubble() const { return m_bubble; }
    QXAIRobot *robot() const { return m_robot; }
    bool isOpen() const { return m_open; }
    QPointF position() const { return m_position; }
    QSizeF size() const { return m_size; }
    QPointF bubblePosition() const { return m_bubblePosition; }
    double bubbleScale() const { return m_bubbleScale; }
    QPointF robotPosition() const { return m_robotPosition; }
    double robotScale() const { return m_robotScale; }
    bool isTransparent() const { return m_transparent; }
    bool isResizable() const { return m_resizable; }
    double viewScale() const { return m_viewScale; }

    // Makes the background transparent, lets the panel be resized, and
    // multiplies its position and size and the position and scale of both
    // children by the screen's view scale. A scale that is no positive
    // number (a screen made before its window had a size) changes nothing.
    Q_INVOKABLE void updateSize(double viewScale);
    Q_INVOKABLE void openPanel();
    Q_INVOKABLE void closePanel();

signals:
    void openChanged();
    void geometryChanged();

private:
    RobotItem *m_bubble;
    QXAIRobot *m_robot;
    bool m_open = false;
    QPointF m_position;
    QSizeF m_size = DesignSize;
    QPointF m_bubblePosition = DesignBubblePosition;
    double m_bubbleScale = 1.0;
    QPointF m_robotPosition = DesignRobotPosition;
    double m_robotScale = 1.0;
    bool m_transparent = false;
    bool m_resizable = false;
    double m_viewScale = 1.0;
};
