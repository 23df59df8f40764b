#include "platform/vcl/accessible.h"

#include "platform/vcl/thintwindow.h"
#include "platform/vcl/timage.h"
#include "platform/vcl/tprogresscyl.h"
#include "platform/vcl/tsliders.h"

#include <QAccessibleObject>
#include <QAccessibleWidget>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

namespace platform {

namespace {

// The control's own description, else its hint as plain text (its tooltip holds the hint
// as markup). A description that only repeats the name says nothing.
QString descriptionOf(const QAccessibleWidget& control)
{
    const auto* widget = qobject_cast<const QWidget*>(control.object());
    QString description = widget->accessibleDescription();
    if (description.isEmpty())
        description = hintText(widget);
    return description == control.text(QAccessible::Name) ? QString() : description;
}

class AccessibleImage final : public QAccessibleWidget {
public:
    explicit AccessibleImage(TImage* image) : QAccessibleWidget(image) {}

    TImage* image() const { return static_cast<TImage*>(widget()); }
    bool acts() const { return role() == QAccessible::Button; }

    QAccessible::Role role() const override { return image()->accessibleRole; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return descriptionOf(*this);
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (acts()) {
            s.focusable = true;
            s.hasPopup = static_cast<bool>(image()->popupMenu);
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!acts())
            return QAccessibleWidget::actionNames();
        QStringList names{pressAction()};
        if (image()->popupMenu)
            names << showMenuAction();
        return names;
    }

    void doAction(const QString& action) override
    {
        if (!acts() || !widget()->isVisible())
            return;
        if (action == pressAction())
            image()->onClick.runFromUser(image());
        else if (action == showMenuAction())
            openContextMenuFromKeyboard(image());
    }
};

class AccessibleSlider final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleSlider(TScrollBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

    TScrollBar* bar() const { return static_cast<TScrollBar*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Description)
            return descriptionOf(*this);
        if (t == QAccessible::Value)
            return QString::number(bar()->value());
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return bar()->value(); }
    // As a user's own move: the control's change handler runs.
    void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return bar()->maximum(); }
    QVariant minimumValue() const override { return bar()->minimum(); }
    QVariant minimumStepSize() const override { return bar()->singleStep(); }
};

class AccessibleLevel final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AccessibleLevel(TProgressCyl* level)
        : QAccessibleWidget(level, QAccessible::ProgressBar)
    {
    }

    TProgressCyl* level() const { return static_cast<TProgressCyl*>(widget()); }

    void* interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return QString::number(level()->position());
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    QVariant currentValue() const override { return level()->position(); }
    void setCurrentValue(const QVariant&) override {} // it only shows
    QVariant maximumValue() const override { return level()->maximum(); }
    QVariant minimumValue() const override { return level()->minimum(); }
    QVariant minimumStepSize() const override { return 1; }
};

// Qt's application lists its top-level windows but leaves out popups, and a widget lists no
// menu among its children: a context menu that belongs to no menu bar is in no one's list,
// though its own parent is the application. Here the application lists it while it is open.
class AccessibleApplication final : public QAccessibleApplication {
public:
    int childCount() const override
    {
        return QAccessibleApplication::childCount() + int(openMenus().size());
    }
    QAccessibleInterface* child(int index) const override
    {
        const int windows = QAccessibleApplication::childCount();
        if (index < windows)
            return QAccessibleApplication::child(index);
        const QList<QMenu*> menus = openMenus();
        return index - windows < menus.size()
                   ? QAccessible::queryAccessibleInterface(menus.at(index - windows))
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const int index = QAccessibleApplication::indexOfChild(child);
        if (index >= 0 || !child)
            return index;
        const qsizetype menu = openMenus().indexOf(qobject_cast<QMenu*>(child->object()));
        return menu < 0 ? -1 : QAccessibleApplication::childCount() + int(menu);
    }

private:
    // Menus opened on their own; a submenu is its item's child.
    static QList<QMenu*> openMenus()
    {
        QList<QMenu*> menus;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (auto* menu = qobject_cast<QMenu*>(window);
                menu && !menu->parentWidget() && menu->isVisible())
                menus.append(menu);
        }
        return menus;
    }
};

QAccessibleInterface* accessibleInterface(const QString&, QObject* object)
{
    if (object == qApp)
        return new AccessibleApplication;
    if (auto* image = dynamic_cast<TImage*>(object))
        return new AccessibleImage(image);
    if (auto* bar = dynamic_cast<TScrollBar*>(object))
        return new AccessibleSlider(bar);
    if (auto* level = dynamic_cast<TProgressCyl*>(object))
        return new AccessibleLevel(level);
    // A window made of a plain widget (the bar) is a window, not a filler in no window.
    if (object->metaObject() == &QWidget::staticMetaObject &&
        static_cast<QWidget*>(object)->windowType() == Qt::Window)
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibleInterfaces()
{
    // The factory installed last is asked first: ours goes before the one that the
    // application object installs for Qt's own widgets.
    QAccessible::removeFactory(accessibleInterface);
    QAccessible::installFactory(accessibleInterface);
}

void openContextMenuFromKeyboard(QWidget* control)
{
    // Just below the control's top-left quarter, where a click on it would open the menu.
    const QPoint at(control->width() / 4, control->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, control->mapToGlobal(at));
    QCoreApplication::sendEvent(control, &event);
}

} // namespace platform
