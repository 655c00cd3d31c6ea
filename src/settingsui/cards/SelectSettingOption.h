#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>

namespace qzo {

// One choice of a select card and its option picker: a label, a fallback icon value and an
// optional picture (a search engine's favicon) that may arrive later. Only the picture notifies
// a change: "IconBitmapInstance", "HasIconBitmapBoolean", "ShowFallbackBoolean", in this order.
class SelectSettingOption : public QObject
{
    Q_OBJECT

public:
    SelectSettingOption(QString label, QString fallbackIcon, QObject* parent = nullptr);

    const QString& Label() const { return m_label; }
    const QString& FallbackIcon() const { return m_fallbackIcon; }
    const QPixmap& IconBitmapInstance() const { return m_bitmap; }
    // A null picture is none; assigning the picture it already holds notifies nothing.
    void SetIconBitmapInstance(const QPixmap& bitmap);
    bool HasIconBitmapBoolean() const { return !m_bitmap.isNull(); }
    bool ShowFallbackBoolean() const { return m_bitmap.isNull(); }

Q_SIGNALS:
    void PropertyChanged(SelectSettingOption* sender, const QString& propertyName);

private:
    void RaisePropertyChanged(const QString& name) { Q_EMIT PropertyChanged(this, name); }

    QString m_label;
    QString m_fallbackIcon;
    QPixmap m_bitmap;
};

} // namespace qzo
