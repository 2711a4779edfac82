#include "display/qt/view.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDropEvent>
#include <QMimeData>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>

#include "display/qt/focus_mark.h"
#include "display/qt/keys.h"
#include "outside/runtime/images.h"
#include "outside/runtime/keys.h"
#include "outside/runtime/list_format.h"
#include "outside/runtime/picture.h"
#include "outside/runtime/text.h"

namespace desktop {

namespace ctl = rt::ctl;

namespace {

constexpr const char* kControlProperty = "moltra.control";
// A settled window reports the sizes the user gives it; the first layout is not the user's.
constexpr int kSettleMs = 500;
constexpr int kResizeQuietMs = 200;
// Rows a list shows when the resource gives it no height.
constexpr int kDefaultListRows = 8;
// Entries are not drawn wider than this many characters, whatever their picture holds.
constexpr int kWidestEntryChars = 40;
constexpr int kNoMaxLength = 32767;   // QLineEdit's own default

// What the window does when the user closes it, focuses it or gives it another size.
struct Hooks {
    std::function<void()> close, focus, resize, state;
};

// The window the user sees: an independent one (a QWidget of its own) or a child window of the
// host frame (a QMdiSubWindow). Its close box asks, and the window's procedure decides.
template <typename Base>
class ShownWindow final : public Base {
public:
    template <typename... Args>
    explicit ShownWindow(Hooks hooks, Args&&... args) : Base(std::forward<Args>(args)...), hooks_(std::move(hooks)) {
        if constexpr (std::is_same_v<Base, QMdiSubWindow>) {
            // A child window is active within the frame, which the frame's own activation does not say.
            QObject::connect(this, &QMdiSubWindow::windowStateChanged, this,
                             [this](Qt::WindowStates before, Qt::WindowStates now) {
                                 if (!(before & Qt::WindowActive) && (now & Qt::WindowActive)) hooks_.focus();
                             });
        }
    }

protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        hooks_.close();
    }
    void changeEvent(QEvent* e) override {
        if constexpr (!std::is_same_v<Base, QMdiSubWindow>) {
            if (e->type() == QEvent::ActivationChange && this->isActiveWindow()) hooks_.focus();
        }
        // Before the window takes its maximised or restored size, which its limits would hold.
        if (e->type() == QEvent::WindowStateChange) hooks_.state();
        Base::changeEvent(e);
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        hooks_.resize();
    }

private:
    Hooks hooks_;
};

// A list the procedure scrolls itself (it alerts the scroll keys, as a browse does) shows only
// its page, with a thumb that tells and takes the position in the whole list.
class PageTable final : public QTableWidget {
public:
    explicit PageTable(QWidget* parent) : QTableWidget(parent), thumb_(new QScrollBar(Qt::Vertical, this)) {
        thumb_->setObjectName("thumb");
        thumb_->setRange(0, 100);
        thumb_->setPageStep(10);
        thumb_->hide();
    }
    QScrollBar* thumb() const { return thumb_; }
    void set_paged(bool paged) {
        if (paged == !thumb_->isHidden()) return;
        thumb_->setVisible(paged);
        setVerticalScrollBarPolicy(paged ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
        updateGeometries();
    }

protected:
    // A table that gets the focus makes its first row current by itself; the list's highlight is
    // the window's to set, so nothing becomes current that the window did not choose.
    void focusInEvent(QFocusEvent* e) override {
        const bool had_current = currentIndex().isValid();
        QTableWidget::focusInEvent(e);
        if (had_current || !currentIndex().isValid()) return;
        QSignalBlocker quiet(this);
        QSignalBlocker quiet_selection(selectionModel());
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    void updateGeometries() override {
        QTableWidget::updateGeometries();
        if (thumb_->isHidden()) return;
        // The table sets its margins for its headers; the thumb takes the right one.
        QMargins m = viewportMargins();
        const int width = thumb_->sizeHint().width();
        if (m.right() != width) setViewportMargins(m.left(), m.top(), width, m.bottom());
        QRect r = contentsRect();
        thumb_->setGeometry(r.right() - width + 1, r.top(), width, r.height());
    }

private:
    QScrollBar* thumb_;
};

template <typename T>
bool differs(const rt::Control* before, const rt::Control& now, T rt::Control::*member) {
    return !before || before->*member != now.*member;
}

// Deletes widgets without letting them signal on their way out (a tab widget losing its pages
// would report a tab change nobody made).
void silently_delete(QWidget* w) {
    if (!w) return;
    w->blockSignals(true);
    for (QObject* o : w->findChildren<QObject*>()) o->blockSignals(true);
    delete w;
}

bool positioned(const rt::Control& c) { return c.width > 0 && c.height > 0; }

// A container of controls the resource places itself: their positions are the window's, so
// they go where they belong whenever the container shows or changes.
template <typename Base>
class Placing final : public Base {
public:
    template <typename... Args>
    explicit Placing(std::function<void()> place, Args&&... args)
        : Base(std::forward<Args>(args)...), place_(std::move(place)) {}

protected:
    void showEvent(QShowEvent* e) override {
        Base::showEvent(e);
        place_();
    }
    void resizeEvent(QResizeEvent* e) override {
        Base::resizeEvent(e);
        place_();
    }
    void moveEvent(QMoveEvent* e) override {
        Base::moveEvent(e);
        place_();
    }

private:
    std::function<void()> place_;
};

// Where a control goes in the flow of its container.
enum class Place { Button, Prompt, Field, Wide };

Place place_of(int type) {
    switch (type) {
        case ctl::Button: return Place::Button;
        case ctl::Prompt: return Place::Prompt;
        case ctl::List: case ctl::Sheet: case ctl::Group: case ctl::Option: case ctl::Box: case ctl::Line:
        case ctl::Panel: case ctl::Image: case ctl::Region: case ctl::Ellipse:
            return Place::Wide;
        default:
            return Place::Field;
    }
}

// Containers and lists take the room the window gets.
bool stretches(int type) {
    return type == ctl::List || type == ctl::Sheet || type == ctl::Text || type == ctl::Rtf;
}

std::vector<std::string> split_items(std::string_view from) {
    std::vector<std::string> out;
    if (from.empty()) return out;
    std::size_t start = 0;
    for (;;) {
        std::size_t bar = from.find('|', start);
        out.emplace_back(from.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

Qt::Alignment column_alignment(rt::Align a) { return alignment(static_cast<char>(a)); }

QTabWidget* sheet_of_page(QWidget* page) {
    for (QWidget* w = page ? page->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) return tabs;
    return nullptr;
}

// The control is a sheet or stands on one.
bool within_sheet(const Snapshot& s, int control) {
    for (const rt::Control* c = s.control(control); c; c = s.control(c->parent))
        if (c->type == ctl::Sheet) return true;
    return false;
}

// What a string or prompt shows: a string with a variable its value, else its text.
const std::string& label_text(const rt::Control& c) {
    return c.type == ctl::String && !c.use_name.empty() ? c.screen : c.text;
}

}  // namespace

// The window's surface: holds the controls and paints the procedure's boxes and texts under them.
class Canvas final : public QWidget {
public:
    Canvas(QWidget* parent, const Units& units, std::function<void()> place)
        : QWidget(parent), units_(units), place_(std::move(place)) {}
    void set_decorations(std::vector<rt::Decoration> d) {
        decorations_ = std::move(d);
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        if (decorations_.empty()) return;
        QPainter p(this);
        for (const rt::Decoration& d : decorations_) {
            if (d.kind == rt::Decoration::Box) {
                QRect r(units_.x(d.x), units_.y(d.y), units_.x(d.width), units_.y(d.height));
                if (QColor fill = colour(d.fill); fill.isValid()) p.fillRect(r, fill);
                if (QColor border = colour(d.border); border.isValid()) {
                    p.setPen(border);
                    p.drawRect(r.adjusted(0, 0, -1, -1));
                }
            } else {
                QColor text = colour(d.color);
                p.setPen(text.isValid() ? text : palette().color(QPalette::WindowText));
                p.drawText(QPoint(units_.x(d.x), units_.y(d.y) + fontMetrics().ascent()), qt(d.text));
            }
        }
    }

    void resizeEvent(QResizeEvent* e) override {
        QWidget::resizeEvent(e);
        place_();
    }

private:
    Units units_;
    std::function<void()> place_;
    std::vector<rt::Decoration> decorations_;
};

WindowView::WindowView(const Snapshot& first, QMdiArea* frame, QWidget* owner, Sink sink)
    : shown_(first), sink_(std::move(sink)), frame_(first.mdi ? frame : nullptr) {
    Hooks hooks{[this] { ask_close(); }, [this] { send(rt::Input::Focus, 0); }, [this] { resized(); },
                [this] { limit_size(); }};
    if (first.mdi && frame) {
        auto* sub = new ShownWindow<QMdiSubWindow>(hooks);
        holder_ = new QWidget;
        sub->setWidget(holder_);
        frame->addSubWindow(sub);
        top_ = sub;
    } else {
        auto* window = new ShownWindow<QWidget>(hooks, owner, Qt::Window);
        holder_ = window;
        top_ = window;
    }
    auto* layout = new QVBoxLayout(holder_);
    layout->setContentsMargins(0, 0, 0, 0);
    // A window larger than the room it gets scrolls, so that every control can be reached.
    scroll_ = new QScrollArea(holder_);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    layout->addWidget(scroll_);
    units_ = Units(holder_->font());

    resize_timer_ = new QTimer(top_);
    resize_timer_->setSingleShot(true);
    resize_timer_->setInterval(kResizeQuietMs);
    QObject::connect(resize_timer_, &QTimer::timeout, top_, [this] {
        if (!report_sizes_ || !holder_) return;
        rt::Input in;
        in.kind = rt::Input::Resize;
        in.width = units_.from_x(holder_->width());
        in.height = units_.from_y(holder_->height());
        const bool maximized = top_->isMaximized();
        in.size_event = maximized == maximized_ ? 0 : maximized ? rt::event::Maximized : rt::event::Restored;
        maximized_ = maximized;
        if (in.width == shown_.width && in.height == shown_.height && !in.size_event) return;
        reported_ = QSize(in.width, in.height);
        sink_({in});
    });

    build();
    patch_window(nullptr, shown_, true);
    // The resource's size is the client area's; a child window adds its title bar and border.
    // A window without a size of its own takes what its controls ask, up to two thirds of the
    // screen as Qt sizes such windows.
    QSize client = canvas_->sizeHint().expandedTo(canvas_->minimumSizeHint());
    if (shown_.width > 0 && shown_.height > 0) client = QSize(units_.x(shown_.width), units_.y(shown_.height));
    else if (QScreen* screen = QGuiApplication::primaryScreen()) client = client.boundedTo(screen->availableSize() * 2 / 3);
    const QSize frame_extra = top_ == holder_ ? QSize(0, 0) : top_->sizeHint() - holder_->sizeHint();
    // It starts within the room it has; it scrolls or is resized from there.
    top_->resize(within_room(client + frame_extra));
    if (!first.resizable) top_->setFixedSize(top_->size());
    top_->show();
    // The window's own frame is known once it shows.
    if (top_->layout()) top_->layout()->activate();
    const QSize fitted = within_room(client + (top_->size() - holder_->size()));
    if (fitted != top_->size()) first.resizable ? top_->resize(fitted) : top_->setFixedSize(fitted);
    limit_size();
    place();
    top_->raise();
    top_->activateWindow();
    QTimer::singleShot(kSettleMs, top_, [this] { report_sizes_ = true; });
}

WindowView::~WindowView() { silently_delete(top_); }

QWidget* WindowView::top() const { return top_; }

QWidget* WindowView::widget(int control) const {
    auto it = widgets_.find(control);
    return it == widgets_.end() ? nullptr : it->second.data();
}

int WindowView::control_of(const QObject* o) const {
    for (; o && o != holder_; o = o->parent()) {
        QVariant v = o->property(kControlProperty);
        if (v.isValid()) return v.toInt();
    }
    return 0;
}

bool WindowView::owns(const QObject* o) const {
    for (; o; o = o->parent())
        if (o == top_) return true;
    return false;
}

void WindowView::send(rt::Input::Kind kind, int control, int row, std::string text, int keycode, int mouse_zone,
                      int mouse_column) {
    UserInput u;
    u.input.kind = kind;
    u.input.control = control;
    u.input.row = row;
    u.input.text = std::move(text);
    u.input.keycode = keycode;
    u.mouse_zone = mouse_zone;
    u.mouse_column = mouse_column;
    sink_(std::move(u));
}

void WindowView::ask_close() { send(rt::Input::Close, 0); }

void WindowView::resized() {
    if (report_sizes_) resize_timer_->start();
}

void WindowView::commit(int control) {
    QWidget* w = widget(control);
    if (auto* e = qobject_cast<QLineEdit*>(w); e && e->isModified()) {
        e->setModified(false);
        send(rt::Input::Type, control, 0, std_text(e->text()));
    } else if (auto* p = qobject_cast<QPlainTextEdit*>(w); p && p->document()->isModified()) {
        p->document()->setModified(false);
        send(rt::Input::Type, control, 0, std_text(p->toPlainText()));
        // Where the caret stood (before that character, from 1), for a window that inserts there.
        send(rt::Input::Select, control, p->textCursor().position() + 1);
    } else if (auto* t = qobject_cast<QTextEdit*>(w); t && t->document()->isModified()) {
        t->document()->setModified(false);
        send(rt::Input::Type, control, 0, std_text(t->toPlainText()));
    } else if (auto* c = qobject_cast<QComboBox*>(w); c && c->lineEdit() && c->lineEdit()->isModified()) {
        c->lineEdit()->setModified(false);
        send(rt::Input::Type, control, 0, std_text(c->currentText()));
    }
}

void WindowView::show(const Snapshot& s) {
    Snapshot before = std::move(shown_);
    shown_ = s;
    if (!same_structure(before, shown_)) {
        build();
        patch_window(&before, shown_, true);
        return;
    }
    for (const rt::Control& c : shown_.controls)
        if (QWidget* w = widget(c.number)) patch(before.control(c.number), c, w);
    make_room();
    place();   // a container that moved takes its controls along
    patch_window(&before, shown_, false);
}

void WindowView::build() {
    widgets_.clear();
    // The old surface goes first: beside the new one it would make the window grow.
    silently_delete(scroll_->takeWidget());
    canvas_ = new Canvas(nullptr, units_, [this] { place(); });
    auto* column = new QVBoxLayout(canvas_);
    build_children(0, canvas_, column);
    for (const rt::Control& c : shown_.controls)
        if (QWidget* w = widget(c.number)) patch(nullptr, c, w);
    make_room();
    fit_canvas();
    scroll_->setWidget(canvas_);
    holder_->layout()->activate();
}

void WindowView::fit_canvas() {
    if (!canvas_) return;
    // The window's size as its procedure lays it out, and every control placed where it says.
    QRect extent(0, 0, shown_.width > 0 ? units_.x(shown_.width) : 0, shown_.height > 0 ? units_.y(shown_.height) : 0);
    for (const rt::Control& c : shown_.controls)
        if (positioned(c) && !c.hidden && widget(c.number)) extent |= where(c);
    const QSize least(extent.right() + 1, extent.bottom() + 1);
    if (canvas_->minimumSize() != least) canvas_->setMinimumSize(least);
}

QSize WindowView::within_room(QSize size) const {
    QSize room;
    if (frame_) {
        room = frame_->viewport()->size();
    } else if (QScreen* screen = top_->screen() ? top_->screen() : QGuiApplication::primaryScreen()) {
        // An independent window's own frame takes its part of the screen too.
        room = screen->availableGeometry().size() - (top_->frameGeometry().size() - top_->geometry().size());
    }
    return room.isValid() && !room.isEmpty() ? size.boundedTo(room) : size;
}

void WindowView::build_children(int parent, QWidget* host, QVBoxLayout* column) {
    QGridLayout* grid = nullptr;
    int row = 0;
    QHBoxLayout* buttons = nullptr;
    QLabel* prompt = nullptr;   // waits for the field beside it
    bool stretched = false;
    auto end_row = [&] {
        if (prompt) ++row;
        prompt = nullptr;
    };
    auto need_grid = [&] {
        buttons = nullptr;
        if (grid) return;
        grid = new QGridLayout;
        grid->setColumnStretch(1, 1);
        column->addLayout(grid);
        row = 0;
    };
    for (const rt::Control* c : shown_.children(parent)) {
        QWidget* w = make(*c, host);
        if (!w) continue;
        // Where the resource says, over the flow: place() puts it there.
        if (positioned(*c)) continue;
        switch (place_of(c->type)) {
            case Place::Button:
                end_row();
                if (!buttons) {
                    grid = nullptr;
                    buttons = new QHBoxLayout;
                    buttons->addStretch();
                    column->addLayout(buttons);
                }
                buttons->addWidget(w);
                break;
            case Place::Prompt:
                need_grid();
                end_row();
                prompt = static_cast<QLabel*>(w);
                grid->addWidget(w, row, 0);
                break;
            case Place::Field:
                need_grid();
                if (prompt) {
                    grid->addWidget(w, row, 1);
                    prompt->setBuddy(w);
                } else {
                    grid->addWidget(w, row, 0, 1, 2);
                }
                prompt = nullptr;
                ++row;
                if (stretches(c->type)) {
                    grid->setRowStretch(row - 1, 1);
                    stretched = true;
                }
                break;
            case Place::Wide:
                end_row();
                grid = nullptr;
                buttons = nullptr;
                column->addWidget(w, stretches(c->type) ? 1 : 0);
                stretched |= stretches(c->type);
                break;
        }
    }
    if (!stretched) column->addStretch();
}

QWidget* WindowView::make(const rt::Control& c, QWidget* host) {
    QWidget* w = nullptr;
    switch (c.type) {
        case ctl::Prompt:
        case ctl::String:
        case ctl::Image:
            w = new QLabel(host);
            break;
        case ctl::Entry:
        case ctl::Spin:
            w = new QLineEdit(host);
            break;
        case ctl::Button: {
            auto* b = new QPushButton(host);
            b->setAutoDefault(false);   // Enter goes to the window, which knows its default button
            w = b;
            break;
        }
        case ctl::Check:
            w = new QCheckBox(host);
            break;
        case ctl::Radio:
            w = new QRadioButton(host);
            break;
        case ctl::Group:
        case ctl::Option: {
            auto* box = new Placing<QGroupBox>([this] { place(); }, host);
            build_children(c.number, box, new QVBoxLayout(box));
            w = box;
            break;
        }
        case ctl::Sheet: {
            auto* tabs = new QTabWidget(host);
            // Tab titles show whole; a bar too narrow for all of them scrolls.
            tabs->setElideMode(Qt::ElideNone);
            tabs->setUsesScrollButtons(true);
            for (const rt::Control* t : shown_.children(c.number)) {
                if (t->type != ctl::Tab) continue;
                auto* page = new Placing<QWidget>([this] { place(); });
                page->setObjectName(qt(t->label.empty() ? "#" + std::to_string(t->number) : t->label));
                page->setProperty(kControlProperty, t->number);
                build_children(t->number, page, new QVBoxLayout(page));
                tabs->addTab(page, qt(t->text));
                widgets_[t->number] = page;
            }
            w = tabs;
            break;
        }
        case ctl::List: {
            auto* table = new PageTable(host);
            table->setSelectionBehavior(QAbstractItemView::SelectRows);
            table->setSelectionMode(QAbstractItemView::SingleSelection);
            table->setEditTriggers(QAbstractItemView::NoEditTriggers);
            table->setWordWrap(false);
            table->verticalHeader()->hide();
            table->horizontalHeader()->setHighlightSections(false);
            table->horizontalHeader()->setStretchLastSection(true);
            w = table;
            break;
        }
        case ctl::Combo:
        case ctl::DropList:
        case ctl::DropCombo: {
            auto* combo = new QComboBox(host);
            combo->setEditable(c.type != ctl::DropList);
            w = combo;
            break;
        }
        case ctl::Text:
            w = new QPlainTextEdit(host);
            break;
        case ctl::Rtf: {
            auto* text = new QTextEdit(host);
            text->setAcceptRichText(false);
            w = text;
            break;
        }
        case ctl::Progress: {
            auto* bar = new QProgressBar(host);
            bar->setRange(0, 100);
            w = bar;
            break;
        }
        case ctl::Box:
        case ctl::Line:
        case ctl::Panel: {
            auto* frame = new QFrame(host);
            frame->setFrameShape(c.type == ctl::Box ? QFrame::Box : c.type == ctl::Line ? QFrame::HLine : QFrame::StyledPanel);
            w = frame;
            break;
        }
        case ctl::Region:
        case ctl::Ellipse:
            w = new QWidget(host);
            break;
        default:
            // Menus, toolbars, OLE and custom controls have nothing to show here.
            return nullptr;
    }
    w->setObjectName(qt(c.label.empty() ? "#" + std::to_string(c.number) : c.label));
    w->setProperty(kControlProperty, c.number);
    widgets_[c.number] = w;
    wire(c, w);
    return w;
}

void WindowView::wire(const rt::Control& c, QWidget* w) {
    const int n = c.number;
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        QObject::connect(e, &QLineEdit::editingFinished, e, [this, n] { commit(n); });
    } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        QObject::connect(b, &QAbstractButton::clicked, b, [this, n] { send(rt::Input::Press, n); });
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QObject::connect(combo, &QComboBox::activated, combo,
                         [this, n, combo](int i) { send(rt::Input::Type, n, 0, std_text(combo->itemText(i))); });
        if (QLineEdit* e = combo->lineEdit())
            QObject::connect(e, &QLineEdit::editingFinished, combo, [this, n] { commit(n); });
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        QObject::connect(table, &QTableWidget::currentCellChanged, table, [this, n](int row, int column, int before, int) {
            if (row >= 0 && row != before) send(rt::Input::Select, n, row + 1, {}, 0, 0, column + 1);
        });
        QObject::connect(table, &QTableWidget::cellDoubleClicked, table, [this, n](int row, int column) {
            send(rt::Input::Choose, n, row + 1, {}, 0, 0, column + 1);
        });
        // A first column that shows an icon is a mark column (tag lists): a click on it is the
        // list's, which marks or unmarks the row.
        std::string error;
        const auto format = rt::parse_list_format(c.format, error);
        if (format && !format->columns.empty() && format->columns.front().icon != rt::ListColumn::Icon::None) {
            QObject::connect(table, &QTableWidget::cellClicked, table, [this, n](int row, int column) {
                if (column == 0) send(rt::Input::Click, n, row + 1, {}, 0, 0, 1);
            });
        }
        QHeaderView* header = table->horizontalHeader();
        QObject::connect(header, &QHeaderView::sectionClicked, table,
                         [this, n](int column) { send(rt::Input::HeaderPress, n, column + 1); });
        // A double click on a column's right border sizes the column (zone 1), as the runtime tells it.
        QObject::connect(header, &QHeaderView::sectionHandleDoubleClicked, table, [this, n](int column) {
            send(rt::Input::Key, n, 0, {}, rt::MouseLeft2, 1, column + 1);
        });
        if (auto* paged = dynamic_cast<PageTable*>(table)) {
            QScrollBar* thumb = paged->thumb();
            // The thumb's arrows and its track are the scroll keys; dropping the thumb is a drag.
            QObject::connect(thumb, &QAbstractSlider::actionTriggered, table, [this, n](int action) {
                static const std::map<int, int> keys{{QAbstractSlider::SliderSingleStepAdd, rt::DownKey},
                                                     {QAbstractSlider::SliderSingleStepSub, rt::UpKey},
                                                     {QAbstractSlider::SliderPageStepAdd, rt::PgDnKey},
                                                     {QAbstractSlider::SliderPageStepSub, rt::PgUpKey}};
                if (auto it = keys.find(action); it != keys.end()) send(rt::Input::Key, n, 0, {}, it->second);
            });
            QObject::connect(thumb, &QAbstractSlider::sliderReleased, table, [this, n, thumb] {
                UserInput u;
                u.input.kind = rt::Input::Wake;
                u.input.control = n;
                u.thumb = thumb->value();
                sink_(std::move(u));
            });
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        QObject::connect(tabs, &QTabWidget::currentChanged, tabs, [this, n](int index) {
            if (index >= 0) send(rt::Input::Tab, n, index + 1);
        });
    }
}

void WindowView::patch(const rt::Control* before, const rt::Control& now, QWidget* w) {
    if (now.type == ctl::Tab) {
        QTabWidget* tabs = sheet_of_page(w);
        int index = tabs ? tabs->indexOf(w) : -1;
        if (index < 0) return;
        QSignalBlocker quiet(tabs);   // hiding the current tab moves the current one
        if (differs(before, now, &rt::Control::text)) tabs->setTabText(index, qt(now.text));
        if (differs(before, now, &rt::Control::hidden)) tabs->setTabVisible(index, !now.hidden);
        if (differs(before, now, &rt::Control::disabled)) tabs->setTabEnabled(index, !now.disabled);
        if (differs(before, now, &rt::Control::tip)) tabs->setTabToolTip(index, qt(now.tip));
        return;
    }
    if (differs(before, now, &rt::Control::hidden)) w->setHidden(now.hidden);
    if (differs(before, now, &rt::Control::disabled)) w->setEnabled(!now.disabled);
    if (differs(before, now, &rt::Control::tip)) w->setToolTip(qt(now.tip));
    if (differs(before, now, &rt::Control::msg)) w->setStatusTip(qt(now.msg));
    if (differs(before, now, &rt::Control::background) || differs(before, now, &rt::Control::font_color))
        apply_colours(*w, now.background, now.font_color);
    if (differs(before, now, &rt::Control::font_name) || differs(before, now, &rt::Control::font_size) ||
        differs(before, now, &rt::Control::font_style))
        w->setFont(control_font(canvas_->font(), now));
    if (positioned(now) && (differs(before, now, &rt::Control::x) || differs(before, now, &rt::Control::y) ||
                            differs(before, now, &rt::Control::width) || differs(before, now, &rt::Control::height)))
        place_one(now, w);
    const bool text_changed = differs(before, now, &rt::Control::text);
    const bool screen_changed = differs(before, now, &rt::Control::screen);

    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (now.type == ctl::Image) {
            if (differs(before, now, &rt::Control::icon) || text_changed || differs(before, now, &rt::Control::image) ||
                differs(before, now, &rt::Control::zoom)) {
                // Its own bytes, else the library's resource of that name, else a file.
                const std::string& name = now.icon.empty() ? now.text : now.icon;
                rt::ImageBytes bytes = now.image ? now.image : rt::image_resource(name);
                QPixmap picture;
                if (bytes) picture.loadFromData(reinterpret_cast<const uchar*>(bytes->data()), static_cast<uint>(bytes->size()));
                else picture.load(qt(name));
                // A picture with its own zoom keeps its proportions inside its place; a placed
                // picture without one fills its place, whatever its own size.
                if (now.zoom > 0 && !picture.isNull() && positioned(now)) {
                    const QSize place(units_.x(now.width), units_.y(now.height));
                    label->setPixmap(picture.scaled(place, Qt::KeepAspectRatio, Qt::SmoothTransformation));
                    label->setAlignment(Qt::AlignCenter);
                    label->setScaledContents(false);
                } else {
                    label->setPixmap(picture);
                    label->setScaledContents(positioned(now));
                }
            }
        } else {
            if (text_changed || screen_changed) label->setText(qt(label_text(now)));
            if (differs(before, now, &rt::Control::justify)) label->setAlignment(alignment(now.justify));
        }
    } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (screen_changed) {
            e->setText(qt(now.screen));
            e->setModified(false);
        }
        if (differs(before, now, &rt::Control::read_only)) e->setReadOnly(now.read_only);
        if (now.password != (e->echoMode() == QLineEdit::Password))
            e->setEchoMode(now.password ? QLineEdit::Password : QLineEdit::Normal);
        if (differs(before, now, &rt::Control::justify)) e->setAlignment(alignment(now.justify));
        if (differs(before, now, &rt::Control::picture)) {
            const int chars = static_cast<int>(rt::picture_width(now.picture));
            const int typed = static_cast<int>(rt::typed_width(now.picture));
            e->setMaxLength(typed > 0 ? typed : kNoMaxLength);
            if (chars > 0 && !positioned(now)) e->setMinimumWidth(e->fontMetrics().averageCharWidth() * std::min(chars + 1, kWidestEntryChars));
        }
    } else if (auto* b = qobject_cast<QPushButton*>(w)) {
        if (text_changed) b->setText(qt(now.text));
        if (differs(before, now, &rt::Control::icon)) b->setIcon(named_icon(now.icon));
        if (differs(before, now, &rt::Control::is_default)) b->setDefault(now.is_default);
    } else if (auto* check = qobject_cast<QCheckBox*>(w)) {
        if (text_changed) check->setText(qt(now.text));
        if (differs(before, now, &rt::Control::choice)) {
            QSignalBlocker quiet(check);
            check->setChecked(now.choice != 0);
        }
    } else if (auto* radio = qobject_cast<QRadioButton*>(w)) {
        if (text_changed) radio->setText(qt(now.text));
        // The window says which radio is on; with none on (a blank variable) Qt's own exclusivity
        // would keep the last one checked.
        if (differs(before, now, &rt::Control::choice) || radio->isChecked() != (now.choice != 0)) {
            QSignalBlocker quiet(radio);
            radio->setAutoExclusive(false);
            radio->setChecked(now.choice != 0);
            radio->setAutoExclusive(true);
        }
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (text_changed) box->setTitle(qt(now.text));
    } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QSignalBlocker quiet(combo);
        if (differs(before, now, &rt::Control::from)) {
            combo->clear();
            for (const std::string& item : split_items(now.from)) combo->addItem(qt(item));
        }
        if (screen_changed || differs(before, now, &rt::Control::from)) {
            int i = combo->findText(qt(now.screen));
            if (i >= 0) combo->setCurrentIndex(i);
            else if (combo->isEditable()) combo->setEditText(qt(now.screen));
            else combo->setCurrentIndex(-1);
            if (combo->lineEdit()) combo->lineEdit()->setModified(false);
        }
    } else if (auto* table = qobject_cast<QTableWidget*>(w)) {
        QSignalBlocker quiet(table);
        QSignalBlocker quiet_selection(table->selectionModel());
        const bool format_changed = differs(before, now, &rt::Control::format);
        const bool rows_changed = differs(before, now, &rt::Control::rows);
        std::string error;
        std::optional<rt::ListFormat> format = rt::parse_list_format(now.format, error);
        std::vector<rt::ListColumn> columns = format ? format->columns : std::vector<rt::ListColumn>{};
        if (format_changed) {
            int count = columns.empty() ? (now.rows.empty() ? 1 : static_cast<int>(now.rows.front().size()))
                                        : static_cast<int>(columns.size());
            table->setColumnCount(count);
            bool headers = false;
            for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
                const rt::ListColumn& col = columns[static_cast<std::size_t>(i)];
                auto* item = new QTableWidgetItem(qt(col.header));
                item->setTextAlignment(column_alignment(col.header_align));
                table->setHorizontalHeaderItem(i, item);
                // A column is at least as wide as its header's text.
                const int header_room = table->horizontalHeader()->fontMetrics().horizontalAdvance(item->text()) +
                                        2 * table->style()->pixelMetric(QStyle::PM_HeaderMargin);
                if (col.width > 0) table->setColumnWidth(i, std::max(units_.x(col.width), col.header.empty() ? 0 : header_room));
                headers |= !col.header.empty();
            }
            table->horizontalHeader()->setVisible(headers);
        }
        if (format_changed || rows_changed) {
            table->setRowCount(static_cast<int>(now.rows.size()));
            for (int r = 0; r < static_cast<int>(now.rows.size()); ++r) {
                const auto& cells = now.rows[static_cast<std::size_t>(r)];
                for (int i = 0; i < table->columnCount(); ++i) {
                    // The pictures pad a cell to its width; the column's alignment places the text
                    // instead, so that padding never pushes a short value out of a narrow column.
                    auto* item = new QTableWidgetItem(
                        i < static_cast<int>(cells.size()) ? qt(cells[static_cast<std::size_t>(i)]).trimmed() : QString());
                    if (i < static_cast<int>(columns.size()))
                        item->setTextAlignment(column_alignment(columns[static_cast<std::size_t>(i)].align));
                    table->setItem(r, i, item);
                }
            }
        }
        if (differs(before, now, &rt::Control::row_height) && now.row_height > 0)
            table->verticalHeader()->setDefaultSectionSize(units_.y(now.row_height));
        if (auto* paged = dynamic_cast<PageTable*>(table)) {
            if (differs(before, now, &rt::Control::alerts)) paged->set_paged(now.alerts.count(rt::DownKey) != 0);
            if (differs(before, now, &rt::Control::choice) && !paged->thumb()->isSliderDown()) {
                QSignalBlocker quiet_thumb(paged->thumb());
                paged->thumb()->setValue(std::clamp(now.choice, 0, 100));
            }
        }
        if (format_changed || rows_changed || differs(before, now, &rt::Control::selected)) {
            if (now.selected >= 1 && now.selected <= table->rowCount()) {
                table->setCurrentCell(now.selected - 1, std::max(table->currentColumn(), 0));
                table->selectRow(now.selected - 1);
            } else {
                table->clearSelection();
                table->setCurrentCell(-1, -1);
            }
        }
        if (!positioned(now) && (rows_changed || differs(before, now, &rt::Control::row_height))) {
            int row_px = table->verticalHeader()->defaultSectionSize();
            int shown_rows = std::max(static_cast<int>(now.rows.size()), kDefaultListRows);
            int header_px = table->horizontalHeader()->isVisible() ? table->horizontalHeader()->sizeHint().height() : 0;
            table->setMinimumHeight(header_px + shown_rows * row_px + 2 * table->frameWidth());
        }
    } else if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        if (differs(before, now, &rt::Control::choice) && now.choice >= 1 && now.choice <= tabs->count()) {
            QSignalBlocker quiet(tabs);
            tabs->setCurrentIndex(now.choice - 1);
        }
    } else if (auto* bar = qobject_cast<QProgressBar*>(w)) {
        if (differs(before, now, &rt::Control::choice)) bar->setValue(std::clamp(now.choice, 0, 100));
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        if (screen_changed) {
            plain->setPlainText(qt(now.screen));
            plain->document()->setModified(false);
        }
        if (differs(before, now, &rt::Control::read_only)) plain->setReadOnly(now.read_only);
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        if (screen_changed) {
            rich->setPlainText(qt(now.screen));
            rich->document()->setModified(false);
        }
        if (differs(before, now, &rt::Control::read_only)) rich->setReadOnly(now.read_only);
    }
}

void WindowView::place() {
    for (const rt::Control& c : shown_.controls)
        if (positioned(c))
            if (QWidget* w = widget(c.number)) place_one(c, w);
    fit_canvas();
    mark_focus();
}

void WindowView::place_one(const rt::Control& c, QWidget* w) {
    if (!canvas_ || !w->parentWidget()) return;
    // The resource's positions are the window's, whatever holds the control.
    const QRect at = where(c).translated(-w->parentWidget()->mapTo(canvas_, QPoint(0, 0)));
    if (w->geometry() != at) w->setGeometry(at);
    w->raise();
}

QRect WindowView::where(const rt::Control& c) const {
    auto it = placed_.find(c.number);
    return it != placed_.end() ? it->second : QRect(units_.x(c.x), units_.y(c.y), units_.x(c.width), units_.y(c.height));
}

int WindowView::text_room(const rt::Control& c) const {
    QWidget* w = widget(c.number);
    if (!w || c.hidden) return 0;
    switch (c.type) {
        case ctl::Prompt: case ctl::Check: case ctl::Radio:
            return c.text.empty() ? 0 : w->sizeHint().width();
        case ctl::String:
            return c.use_name.empty() ? w->sizeHint().width() : 0;
        case ctl::Entry: {
            // Dates, times and numbers show whole; a text may scroll within its entry.
            auto* e = qobject_cast<QLineEdit*>(w);
            const bool whole = c.picture.size() > 1 && std::string_view("dDtTnNP").find(c.picture[1]) != std::string_view::npos;
            if (!e || !whole || e->text().isEmpty()) return 0;
            return e->fontMetrics().horizontalAdvance(e->text()) + 2 * e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 6;
        }
        default:
            return 0;
    }
}

void WindowView::make_room() {
    placed_.clear();
    for (const rt::Control& c : shown_.controls)
        if (positioned(c)) placed_[c.number] = QRect(units_.x(c.x), units_.y(c.y), units_.x(c.width), units_.y(c.height));
    make_room_in(0);
}

int WindowView::make_room_in(int parent) {
    std::vector<const rt::Control*> row;
    for (const rt::Control* c : shown_.children(parent))
        if (placed_.count(c->number)) row.push_back(c);
    std::stable_sort(row.begin(), row.end(), [&](const rt::Control* a, const rt::Control* b) {
        return placed_[a->number].x() < placed_[b->number].x();
    });
    // Moves a control with everything placed inside it.
    auto shift = [&](int number, int dx) {
        for (auto& [n, r] : placed_)
            for (const rt::Control* c = shown_.control(n); c; c = shown_.control(c->parent))
                if (c->number == number) {
                    r.translate(dx, 0);
                    break;
                }
    };
    int reach = 0;
    for (const rt::Control* c : row) {
        QRect r = placed_[c->number];
        int need = text_room(*c);
        // A container holds what its controls now need; the tabs of a sheet share its room.
        int inner = 0;
        if (c->type == ctl::Sheet) {
            for (const rt::Control* t : shown_.children(c->number)) inner = std::max(inner, make_room_in(t->number));
        } else if (c->type == ctl::Group || c->type == ctl::Option) {
            inner = make_room_in(c->number);
        }
        if (inner > 0) need = std::max(need, inner + units_.x(4) - r.x());
        const int extra = need - r.width();
        if (extra > 0) {
            // What stands right of it in its rows moves along.
            for (const rt::Control* o : row) {
                const QRect q = placed_[o->number];
                if (o != c && q.left() >= r.right() - 1 && q.top() <= r.bottom() && q.bottom() >= r.top())
                    shift(o->number, extra);
            }
            r.setWidth(need);
            placed_[c->number] = r;
        }
        if (!c->hidden) reach = std::max(reach, r.right() + 1);
    }
    return reach;
}

void WindowView::patch_window(const Snapshot* before, const Snapshot& now, bool rebuilt) {
    if (!before || before->title != now.title) top_->setWindowTitle(qt(now.title));
    if (!before || before->icon != now.icon) {
        // Without an icon of its own a window carries the application's, not the toolkit's.
        QIcon icon = named_icon(now.icon);
        top_->setWindowIcon(icon.isNull() ? QApplication::windowIcon() : icon);
    }
    if (rebuilt || before->decorations.size() != now.decorations.size() ||
        !std::equal(now.decorations.begin(), now.decorations.end(), before->decorations.begin(),
                    [](const rt::Decoration& a, const rt::Decoration& b) {
                        return a.kind == b.kind && a.x == b.x && a.y == b.y && a.width == b.width &&
                               a.height == b.height && a.fill == b.fill && a.border == b.border &&
                               a.color == b.color && a.text == b.text;
                    }))
        canvas_->set_decorations(now.decorations);
    if (before && before->minimized != now.minimized) {
        if (now.minimized) top_->showMinimized();
        else top_->showNormal();
    }
    // A size the procedure gives its window, not the one the person gave it, resizes it within its room.
    if (before && (before->width != now.width || before->height != now.height) && now.width > 0 && now.height > 0 &&
        QSize(now.width, now.height) != reported_) {
        QSize size = within_room(QSize(units_.x(now.width), units_.y(now.height)) + (top_->size() - holder_->size()));
        if (now.resizable) top_->resize(size);
        else top_->setFixedSize(size);
    }
    if (before && (before->min_width != now.min_width || before->min_height != now.min_height ||
                   before->max_width != now.max_width || before->max_height != now.max_height))
        limit_size();
    if (rebuilt || !before || before->focus != now.focus) focus_selected();
    mark_focus();
}

void WindowView::focus_selected() {
    QWidget* w = widget(shown_.focus);
    if (!w || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(top_) || !w->isEnabled()) return;
    if (QApplication::focusWidget() != w && !w->isAncestorOf(QApplication::focusWidget())) w->setFocus(Qt::OtherFocusReason);
    // Once the surface has taken its size.
    QTimer::singleShot(0, w, [this, w] {
        if (scroll_) scroll_->ensureWidgetVisible(w, 4, 4);
    });
}

void WindowView::limit_size() {
    if (!shown_.resizable || !top_ || !holder_) return;
    // The limits are the client area's; a child window adds its title bar and border.
    const QSize extra = top_->size() - holder_->size();
    const int wide = QWIDGETSIZE_MAX;
    // Never more than the room: a window larger than that scrolls.
    QSize least = within_room(QSize(shown_.min_width > 0 ? units_.x(shown_.min_width) + extra.width() : 0,
                                    shown_.min_height > 0 ? units_.y(shown_.min_height) + extra.height() : 0));
    // A maximised window is not held to its largest size.
    const bool maximized = top_->windowState() & Qt::WindowMaximized;
    QSize most(shown_.max_width > 0 && !maximized ? units_.x(shown_.max_width) + extra.width() : wide,
               shown_.max_height > 0 && !maximized ? units_.y(shown_.max_height) + extra.height() : wide);
    top_->setMinimumSize(least);
    top_->setMaximumSize(most);
}

void WindowView::mark_focus() {
    if (!canvas_) return;
    if (!focus_mark_) focus_mark_ = new FocusMark(canvas_);
    const rt::Control* c = shown_.control(shown_.focus);
    const bool marked = c && (c->type == ctl::Button || c->type == ctl::Sheet || c->type == ctl::Check ||
                              c->type == ctl::Radio);
    focus_mark_->follow(marked ? widget(c->number) : nullptr);
}

bool WindowView::filter(QObject* receiver, QEvent* e) {
    switch (e->type()) {
        case QEvent::KeyPress:
            return take_key(receiver, static_cast<QKeyEvent*>(e), false);
        case QEvent::ShortcutOverride:
            return take_key(receiver, static_cast<QKeyEvent*>(e), true);
        case QEvent::FocusIn: {
            const int n = control_of(receiver);
            if (n == 0 || n == shown_.focus) return false;
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(e)->reason();
            // A click into a control selects it, as the window would otherwise not know.
            if (reason == Qt::MouseFocusReason) send(rt::Input::Focus, n);
            // A window that becomes active again (a message box closed) gets back the focus it
            // had, which is not the window's any more when the procedure selected another control.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                QTimer::singleShot(0, top_, [this] { focus_selected(); });
            return false;
        }
        case QEvent::FocusOut: {
            // Text boxes have no signal of their own for a finished edit.
            int n = control_of(receiver);
            const rt::Control* c = shown_.control(n);
            if (c && (c->type == ctl::Text || c->type == ctl::Rtf)) commit(n);
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return take_drag(receiver, e);
        case QEvent::Wheel: {
            // Past the page the browse shows, the wheel scrolls the browse itself.
            int n = control_of(receiver);
            auto* table = qobject_cast<QTableWidget*>(widget(n));
            if (!table || receiver != table->viewport()) return false;
            int delta = static_cast<QWheelEvent*>(e)->angleDelta().y();
            QScrollBar* bar = table->verticalScrollBar();
            if (delta < 0 && bar->value() >= bar->maximum()) send(rt::Input::Key, n, 0, {}, rt::DownKey);
            else if (delta > 0 && bar->value() <= bar->minimum()) send(rt::Input::Key, n, 0, {}, rt::UpKey);
            else return false;
            return true;
        }
        default:
            return false;
    }
}

bool WindowView::take_drag(QObject* receiver, QEvent* e) {
    auto* drag = static_cast<QDropEvent*>(e);
    const QMimeData* data = drag->mimeData();
    if (!data || !data->hasFormat(kDragIdFormat)) return false;
    const int n = control_of(receiver);
    const rt::Control* c = shown_.control(n);
    const std::string id = data->data(kDragIdFormat).toStdString();
    if (!c || c->disabled || !rt::Window::takes_drop(*c, id)) {
        drag->ignore();
        return true;
    }
    drag->acceptProposedAction();
    if (e->type() == QEvent::Drop) {
        UserInput u;
        u.input.kind = rt::Input::Drop;
        u.input.control = n;
        u.input.drag_id = id;
        u.input.text = std_text(data->text());
        sink_(std::move(u));
    }
    return true;
}

bool WindowView::take_key(QObject* receiver, QKeyEvent* e, bool shortcut_override) {
    auto* target = qobject_cast<QWidget*>(receiver);
    // Keys in a popup (a drop list's list) belong to the popup.
    if (!target || !top_ || target->window() != top_->window()) return false;
    const int code = runtime_key(*e);
    if (code == 0) return false;
    const int n = control_of(receiver);
    const rt::Control* c = shown_.control(n);
    bool take = shown_.alerted(code, n);
    if (!take) {
        switch (code) {
            case rt::TabKey:
            case rt::ShiftTab:
            case rt::EscKey:
                take = true;
                break;
            case rt::EnterKey:
                // In a text box Enter starts a new line.
                take = !c || (c->type != ctl::Text && c->type != ctl::Rtf);
                break;
            case rt::LeftKey:
            case rt::RightKey:
                // The arrows choose within an option group; the window knows which radios may be chosen.
                take = c && c->type == ctl::Radio;
                break;
            case rt::DownKey:
            case rt::PgDnKey:
            case rt::UpKey:
            case rt::PgUpKey:
                if (c && c->type == ctl::Radio) {
                    take = true;
                } else if (auto* table = qobject_cast<QTableWidget*>(widget(n))) {
                    bool down = code == rt::DownKey || code == rt::PgDnKey;
                    int row = table->currentRow();
                    take = down ? row >= table->rowCount() - 1 : row <= 0;
                }
                break;
            case rt::TabKey | rt::CtrlMask:
            case rt::TabKey | rt::ShiftMask | rt::CtrlMask:
            case rt::PgDnKey | rt::CtrlMask:
            case rt::PgUpKey | rt::CtrlMask:
                // On a sheet these choose its tabs; elsewhere they are the frame's.
                take = within_sheet(shown_, n);
                break;
            default:
                // A mnemonic goes to the window, which presses the one control that has it or goes
                // round those that share it; the toolkit's own shortcuts would act on the widgets.
                if ((code & ~0xFF) == rt::AltMask && !shown_.controls.empty())
                    take = !rt::mnemonic_targets([this](int k) { return shown_.control(k); },
                                                 shown_.controls.back().number, static_cast<char>(rt::key_base(code)))
                                .empty();
                break;
        }
    }
    if (!take) return false;
    if (shortcut_override) {
        e->accept();   // comes as a key press, not as somebody's shortcut
        return true;
    }
    commit(n);
    send(rt::Input::Key, n, 0, {}, code);
    return true;
}

}  // namespace desktop
