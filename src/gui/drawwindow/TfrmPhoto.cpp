#include "drawwindow/TfrmPhoto.h"
#include "ui_TfrmPhoto.h"

#include "photos/SamplePhotos.h"

#include <QFile>

namespace ld::gui {

TfrmPhoto::TfrmPhoto(QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TfrmPhoto>())
{
    ui->setupUi(this);
    // The pictures' own JPEG files, so that writing them costs no encoding and loses nothing.
    for (const QString &name : SamplePhotos::fileNames()) {
        QFile f(QStringLiteral(":/draw/testimg/") + name);
        m_jpegData.append(f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
}

TfrmPhoto::~TfrmPhoto() = default;

bool TfrmPhoto::writeSamplePhotos() const
{
    return SamplePhotos::write(m_jpegData);
}

} // namespace ld::gui
