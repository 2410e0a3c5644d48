/*
 * Builds a small stay-on-top dialog window holding a drawn computer picture, the instrument's
 * picture, a text line animated by a timer, and a word-wrapped message label. showSplash centres
 * the window on the primary screen only when it is not yet visible, then raises it and starts the
 * 100 ms timer. Each timeout puts the next text from arrow.Tick() into the line label. Every way
 * of hiding the window passes through hideEvent, which stops the timer, so the arrow only moves
 * while the window is shown. Its state carries over to the next showing.
 */
#include "app/ConnectSplash.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/Pictures.h"
#include "app/Translation.h"

namespace fm::app {

namespace {

// The computer end of the line: a small screen on a stand.
QPixmap ComputerPicture() {
    // The picture is 64×64 to match Image2. The screen sits 5 px inside the 52×36 body at (6,8),
    // the neck starts at the body's bottom (8+36=44), and the base starts where the neck ends
    // (44+8=52).
    return DrawnPicture<QPixmap>(64, 64, [&](QPainter& p) {
        p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        p.setBrush(QColor(0xd8, 0xd8, 0xd8));
        p.drawRoundedRect(QRectF(6, 8, 52, 36), 3, 3);
        p.setBrush(QColor(0x1f, 0x5f, 0x9f));
        p.drawRect(QRectF(11, 13, 42, 26));
        p.setBrush(QColor(0xb0, 0xb0, 0xb0));
        p.drawRect(QRectF(27, 44, 10, 8));
        p.drawRoundedRect(QRectF(16, 52, 32, 5), 2, 2);
    });
}

} // namespace

// Qt::Dialog gives the splash its own window even though it has a parent.
ConnectSplash::ConnectSplash(QWidget* parent) : QWidget(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ConnectForm"));
    setWindowTitle(QStringLiteral("Connecting to ZOX..."));
    // showSplash centres the window from width() and height(), so it relies on this fixed 298×184.
    setFixedSize(298, 184);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ComputerPicture());
    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    // The aspect ratio is kept, so a 128×96 picture becomes 64×48, not 64×64.
    Image2->setPixmap(InstrumentPicture(Instrument::Zox).scaled(64, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation));

    lblLine = new QLabel(QStringLiteral("-->-----------"), this);
    lblLine->setObjectName(QStringLiteral("lblLine"));
    QFont fixed(QStringLiteral("Monospace"));
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(12);
    fixed.setBold(true);
    lblLine->setFont(fixed);
    lblLine->setAlignment(Qt::AlignCenter);
    KeepUntranslated(lblLine); // the moving arrow

    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    KeepUntranslated(lblMessage); // the operation's message, translated where it is made

    btnStop = new QPushButton(QStringLiteral("Stop"), this);
    btnStop->setObjectName(QStringLiteral("btnStop"));
    // The button is created hidden and is not put into either layout.
    btnStop->hide();

    auto* pictures = new QHBoxLayout;
    pictures->addWidget(Image1, 0, Qt::AlignCenter);
    // Stretch 1 gives the arrow label all the width left between the two pictures.
    pictures->addWidget(lblLine, 1);
    pictures->addWidget(Image2, 0, Qt::AlignCenter);
    auto* top = new QVBoxLayout(this);
    top->addStretch(1);
    top->addLayout(pictures);
    top->addSpacing(12);
    top->addWidget(lblMessage);
    top->addStretch(1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The timer is created stopped; only showSplash starts it.
    Timer1->setInterval(100);
    connect(Timer1, &QTimer::timeout, this,
            [this] { lblLine->setText(QString::fromLatin1(arrow.Tick().c_str())); });
}

void ConnectSplash::setMessage(const QString& text) { lblMessage->setText(text); }

void ConnectSplash::showSplash() {
    // Centring happens only on the first show, so calling this again while visible keeps the
    // window where it is.
    if (!isVisible()) {
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            // For an available area of 1920×1040 at the origin, center() is (959,519); subtracting
            // (149,92) puts the top-left at (810,427).
            move(area.center() - QPoint(width() / 2, height() / 2));
        }
        show();
    }
    raise();
    // Calling start() on a running timer restarts its 100 ms interval.
    Timer1->start();
}

void ConnectSplash::hideSplash() { hide(); }

void ConnectSplash::hideEvent(QHideEvent* event) {
    // Any hide, whether from hideSplash or from the window being closed, stops the arrow here.
    Timer1->stop();
    QWidget::hideEvent(event);
}

} // namespace fm::app
