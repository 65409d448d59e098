#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class TfrmPhoto;
}

namespace ld::gui {

/// Holder of the built-in sample photos: never shown, its picture controls `Image1` to `Image12`
/// carry the twelve photos that belong to the names of ld::SamplePhotos::fileNames(), in that order.
class TfrmPhoto : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmPhoto(QWidget *parent = nullptr);
    ~TfrmPhoto() override;

    /// Writes the twelve photos into the sample folder "testimg" of the application folder as JPEG
    /// files, replacing files of the same names (ld::SamplePhotos::write). Called at every accepted
    /// Start or Stop press. False when a file could not be written.
    bool writeSamplePhotos() const;

private:
    std::unique_ptr<Ui::TfrmPhoto> ui;
    QList<QByteArray> m_jpegData; ///< the photos as JPEG files, written byte for byte
};

} // namespace ld::gui
