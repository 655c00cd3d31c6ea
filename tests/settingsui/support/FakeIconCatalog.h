#pragma once

#include "core/icons/CursorIconCatalog.h"
#include "core/icons/FontAwesomeCatalogue.h"

#include <QCoreApplication>
#include <QString>
#include <QThread>

#include <future>
#include <memory>

namespace qzo {

// An icon catalogue of "arrow-pointer", "arrow-up" and `count` - 2 further solid icons
// ("icon-000", ...), two of them also regular. The build of the icon list can be held back until
// Release() to stand for a slow first build.
class FakeIconCatalog
{
public:
    explicit FakeIconCatalog(int count, bool heldBack = false)
        : m_catalog([this, count, heldBack] {
              // Only the list's build on the worker waits; lookups on the UI thread go on.
              if (heldBack && QThread::currentThread() != QCoreApplication::instance()->thread())
                  m_releasedSignal.wait();
              return Build(count);
          })
    {
    }

    CursorIconCatalog& Catalog() { return m_catalog; }
    void Release() { m_released.set_value(); }

private:
    static std::shared_ptr<const FontAwesomeCatalogue> Build(int count)
    {
        const QString shape = QStringLiteral(R"({"viewBox": [0,0,512,512], "path": "M0 0h512v512z"})");
        QString json = QStringLiteral("{\"arrow-pointer\": {\"svg\": {\"solid\": %1}},"
                                      " \"arrow-up\": {\"svg\": {\"solid\": %1}}").arg(shape);
        for (int i = 0; i < count - 2; ++i) {
            const QString styles = i < 2 ? QStringLiteral("\"solid\": %1, \"regular\": %1").arg(shape)
                                         : QStringLiteral("\"solid\": %1").arg(shape);
            json += QStringLiteral(", \"icon-%1\": {\"svg\": {%2}}").arg(i, 3, 10, QLatin1Char('0')).arg(styles);
        }
        json += QLatin1Char('}');
        return FontAwesomeCatalogue::FromJson(json.toUtf8());
    }

    std::promise<void> m_released;
    std::shared_future<void> m_releasedSignal = m_released.get_future().share();
    CursorIconCatalog m_catalog;
};

} // namespace qzo
