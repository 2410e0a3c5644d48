#pragma once
// TConnectForm, "Connecting to ZOX...": the small window that stays on top while the connect
// window connects or downloads, with a moving arrow (the core's SplashArrow, one step per
// 100 ms tick while shown) and a message line.
#include <QTimer>
#include <QWidget>

#include "core/link/ZoxConnect.h"

class QLabel;
class QPushButton;

namespace fm::app {

class ConnectSplash : public QWidget {
    Q_OBJECT
public:
    explicit ConnectSplash(QWidget* parent = nullptr);

    void setMessage(const QString& text);
    // Shows the splash centred on the screen (the arrow runs) or hides it (the arrow rests).
    void showSplash();
    void hideSplash();

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QLabel* lblLine = nullptr;
    QLabel* lblMessage = nullptr;
    QPushButton* btnStop = nullptr; // part of the design, never shown
    QTimer* Timer1 = nullptr;

    // The arrow lives on from one showing to the next.
    SplashArrow arrow;

protected:
    void hideEvent(QHideEvent* event) override;
};

} // namespace fm::app
