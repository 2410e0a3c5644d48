/*
 * A modal file picker, filtered by the chosen instrument. Choosing an instrument, or showing the
 * dialog, runs InstrumentChange: it calls the owner's callback, shows the matching picture and the
 * file-type box, sets the mask and moves to the instrument's remembered folder. Each folder change
 * refreshes both lists through RefreshFiles. OK passes the folder and name to
 * ConfirmFileSelection, which fills choice_, and then copies its name and path into the public
 * result fields.
 */
#include "app/FileSelectDialog.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/AppText.h"
#include "app/Translation.h"
#include "app/Pictures.h"
#include "core/instrument/Instrument.h"
#include "core/workspace/FileSelection.h"
#include "support/IniFile.h"

namespace fm::app {

// The core's mask is taken as Latin-1 text.
QString FileSelectDialog::MaskOf(Instrument i) { return QString::fromLatin1(FileSelectionMask(i)); }

FileSelectDialog::FileSelectDialog(IniFile& programSettings, QWidget* parent)
    : QDialog(parent), settings_(programSettings) {
    setObjectName(QStringLiteral("FormFileSelect"));
    setWindowTitle(QStringLiteral("Select file to open:"));
    setModal(true);

    auto* folderGroup = new QGroupBox(QStringLiteral("Folder:"), this);
    folderGroup->setObjectName(QStringLiteral("gbFolder"));
    lbFolder = new QLabel(folderGroup);
    lbFolder->setObjectName(QStringLiteral("lbFolder"));
    KeepUntranslated(lbFolder); // the folder's path
    lbFolder->setWordWrap(true);
    lbFolder->setTextInteractionFlags(Qt::TextSelectableByMouse);
    DirectoryListBox1 = new QListWidget(folderGroup);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    auto* fl = new QVBoxLayout(folderGroup);
    fl->addWidget(lbFolder);
    fl->addWidget(DirectoryListBox1);

    edFileName = new QLineEdit(this);
    edFileName->setObjectName(QStringLiteral("edFileName"));
    FileListBox = new QListWidget(this);
    FileListBox->setObjectName(QStringLiteral("FileListBox"));
    auto* filesBox = new QVBoxLayout;
    filesBox->addWidget(edFileName);
    filesBox->addWidget(FileListBox);

    auto* dataFrom = new QLabel(QStringLiteral("Data from:"), this);
    dataFrom->setObjectName(QStringLiteral("lbDataFrom"));
    cbInstrument = new QComboBox(this);
    cbInstrument->setObjectName(QStringLiteral("cbInstrument"));
    for (const InstrumentFiles& files : AllInstrumentFiles()) cbInstrument->addItem(QString::fromLatin1(files.title));
    cbFileType = new QComboBox(this);
    cbFileType->setObjectName(QStringLiteral("cbFileType"));
    cbFileType->addItems({QStringLiteral("Standard"), QStringLiteral("Raw")});
    TranslateItems(cbFileType, {QStringLiteral("FileType_Standard"), QStringLiteral("FileType_Raw")});
    cbFileType->setCurrentIndex(0);

    ImageTarvo = new QLabel(this);
    ImageTarvo->setObjectName(QStringLiteral("ImageTarvo"));
    ImageTarvo->setPixmap(InstrumentPicture(Instrument::Tarvo));
    ImageZOX = new QLabel(this);
    ImageZOX->setObjectName(QStringLiteral("ImageZOX"));
    ImageZOX->setPixmap(InstrumentPicture(Instrument::Zox));
    ImageTorvel = new QLabel(this);
    ImageTorvel->setObjectName(QStringLiteral("ImageTorvel"));
    ImageTorvel->setPixmap(InstrumentPicture(Instrument::Torvel));

    btOK = new QPushButton(QStringLiteral("OK"), this);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setDefault(true);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));

    auto* side = new QVBoxLayout;
    side->addWidget(dataFrom);
    side->addWidget(cbInstrument);
    side->addWidget(cbFileType);
    side->addWidget(ImageTarvo, 0, Qt::AlignHCenter);
    side->addWidget(ImageZOX, 0, Qt::AlignHCenter);
    side->addWidget(ImageTorvel, 0, Qt::AlignHCenter);
    side->addStretch(1);
    side->addWidget(btOK);
    side->addWidget(btCancel);

    auto* top = new QHBoxLayout(this);
    top->addLayout(filesBox, 3);
    top->addWidget(folderGroup, 3);
    top->addLayout(side, 0);
    resize(640, 400);

    // The folder list starts in the process's current directory until an instrument's remembered
    // folder replaces it.
    folder_ = QDir::currentPath();

    connect(cbInstrument, &QComboBox::currentIndexChanged, this, [this] { InstrumentChange(); });
    connect(cbFileType, &QComboBox::currentIndexChanged, this, [this] { InstrumentChange(); });
    // Clearing the list reports a null item, which must not overwrite the name field.
    connect(FileListBox, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* item) {
        if (item) edFileName->setText(item->text());
    });
    // A double click takes the file and confirms at once, as OK does.
    connect(FileListBox, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        edFileName->setText(item->text());
        OkPressed();
    });
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, &FileSelectDialog::FolderActivated);
    connect(btOK, &QPushButton::clicked, this, &FileSelectDialog::OkPressed);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Any position other than a valid one above 0 (0, -1 for no selection, or past the end) maps to
// the first instrument.
Instrument FileSelectDialog::instrument() const {
    const auto& all = AllInstrumentFiles();
    const int i = cbInstrument->currentIndex();
    return i > 0 && static_cast<size_t>(i) < all.size() ? all[static_cast<size_t>(i)].instrument : all.front().instrument;
}

// Any position other than 1, including -1, counts as Standard.
int FileSelectDialog::fileTypeIndex() const { return cbFileType->currentIndex() == 1 ? 1 : 0; }

void FileSelectDialog::showEvent(QShowEvent* event) {
    {
        // The blocker stops setCurrentIndex from running InstrumentChange through the signal. The
        // explicit call below then runs it exactly once, even when the position did not change and
        // no signal would fire.
        const QSignalBlocker block(cbInstrument);
        // The last instrument's enum value is used directly as the combo position.
        cbInstrument->setCurrentIndex(static_cast<int>(LastInstrument(settings_)));
    }
    InstrumentChange();
    QDialog::showEvent(event);
}

void FileSelectDialog::InstrumentChange() {
    // Every picture and the file-type box are hidden first, so only those matching the new
    // instrument show afterwards.
    ImageTarvo->hide();
    ImageZOX->hide();
    ImageTorvel->hide();
    cbFileType->hide();
    const Instrument i = instrument();
    // The callback runs before the mask and folder change, on every change, including the one at
    // show.
    if (onInstrumentChange) onInstrumentChange(i);
    if (FilesOf(i).fileTypes) cbFileType->show();
    switch (i) {
    case Instrument::Tarvo: ImageTarvo->show(); break;
    case Instrument::Zox: ImageZOX->show(); break;
    case Instrument::Torvel: ImageTorvel->show(); break;
    }
    mask_ = MaskOf(i);
    const std::string remembered = RememberedFolder(settings_, i);
    // Without a remembered folder, the current folder stays and is only relisted with the new
    // mask.
    if (!remembered.empty())
        setFolder(fromPath(remembered));
    else
        RefreshFiles();
}

void FileSelectDialog::setFolder(const QString& path) {
    // Relative paths resolve against the process's current directory.
    folder_ = QDir(path).absolutePath();
    RefreshFiles();
}

void FileSelectDialog::RefreshFiles() {
    QDir dir(folder_);
    lbFolder->setText(QDir::toNativeSeparators(folder_));
    DirectoryListBox1->clear();
    // ".." is offered everywhere but at a root, where there is no parent to go up to.
    if (!dir.isRoot()) DirectoryListBox1->addItem(QStringLiteral(".."));
    DirectoryListBox1->addItems(dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase));
    FileListBox->clear();
    // The mask may hold several patterns separated by ';'; "*.zox;*.qqc" becomes two patterns, and
    // empty pieces are dropped.
    FileListBox->addItems(dir.entryList(mask_.split(QChar(';'), Qt::SkipEmptyParts), QDir::Files,
                                        QDir::Name | QDir::IgnoreCase));
    // Nothing selected: the name field shows the mask.
    edFileName->setText(mask_);
}

// Activation follows the platform's rule (double click or Enter). When cd fails, for example
// because the folder vanished, the dialog stays where it is.
void FileSelectDialog::FolderActivated(QListWidgetItem* item) {
    if (!item) return;
    QDir dir(folder_);
    if (dir.cd(item->text())) setFolder(dir.absolutePath());
}

void FileSelectDialog::OkPressed() {
    // An empty name field names no file: it counts as the mask, nothing chosen.
    const QString name = edFileName->text().isEmpty() ? mask_ : edFileName->text();
    // The combo position 1 means the Raw file type, any other the Standard one, passed for every
    // instrument.
    ConfirmFileSelection(settings_, instrument(), fileTypeIndex() == 1 ? TarvoFileType::Raw : TarvoFileType::Standard,
                         toPath(folder_), toPath(name), choice_);
    SelectedName = fromPath(choice_.selectedName);
    SelectedPath = fromPath(choice_.selectedPath);
    // The dialog is accepted whatever ConfirmFileSelection put into choice_; callers tell "nothing
    // chosen" from the empty result fields.
    accept();
}

} // namespace fm::app
