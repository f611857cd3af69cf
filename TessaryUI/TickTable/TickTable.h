#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tessary::ui {

/// A key of any type with equality, naming a list of rows: two keys are equal when they hold values of
/// one type that compare equal.
class RowsKey {
public:
    template <typename T>
    explicit RowsKey(T value) : held_(std::make_shared<const Held<T>>(std::move(value)))
    {
    }

    friend bool operator==(const RowsKey& a, const RowsKey& b)
    {
        return a.held_ == b.held_ || a.held_->equals(*b.held_);
    }

private:
    struct Base {
        virtual ~Base() = default;
        virtual bool equals(const Base& other) const = 0;
        virtual const std::type_info& type() const = 0;
    };
    template <typename T>
    struct Held final : Base {
        explicit Held(T held) : value(std::move(held)) {}
        bool equals(const Base& other) const override
        {
            return other.type() == typeid(T) && static_cast<const Held&>(other).value == value;
        }
        const std::type_info& type() const override { return typeid(T); }
        T value;
    };

    std::shared_ptr<const Base> held_;
};

/// The kit's table for long lists: rows drawn by a cell per row kind, scrolled, recycled and
/// highlighted by the host's table. One value per evaluation of its owner; the coordinator keeps the
/// host's table in step with the latest value (`ticktable::Coordinator`).
template <typename ID>
struct TickTable {
    struct Row {
        ID id;
        /// Rows of one kind share recycled cells.
        std::string kind;
        /// Used only when the table has no fixed row height.
        double height = 0;
        friend bool operator==(const Row&, const Row&) = default;
    };

    /// The rows, shared rather than copied: a value never changes its box, and every new list of rows
    /// comes in a new box.
    struct RowsBox {
        std::vector<Row> rows;
    };

    /// A value the table reads and writes and its owner keeps.
    template <typename T>
    struct Binding {
        std::function<T()> get;
        std::function<void(const T&)> set;
    };

    TickTable(std::vector<Row> rows, std::optional<double> rowHeight, std::optional<RowsKey> rowsKey, long revision,
              Binding<std::optional<ID>> chosen, bool selects, std::optional<ID> scrollTo,
              std::function<void(const ID&)> onTick, std::function<void(const ID&)> onOpen)
        : TickTable(std::make_shared<const RowsBox>(RowsBox{std::move(rows)}), rowHeight, std::move(rowsKey), revision,
                    std::move(chosen), selects, std::move(scrollTo), std::move(onTick), std::move(onOpen))
    {
    }

    /// A value over rows already boxed, which an owner that keeps its rows between values passes on.
    TickTable(std::shared_ptr<const RowsBox> box, std::optional<double> rowHeight, std::optional<RowsKey> rowsKey,
              long revision, Binding<std::optional<ID>> chosen, bool selects, std::optional<ID> scrollTo,
              std::function<void(const ID&)> onTick, std::function<void(const ID&)> onOpen)
        : box(std::move(box)),
          rowHeight(rowHeight),
          rowsKey(std::move(rowsKey)),
          revision(revision),
          chosen(std::move(chosen)),
          selects(selects),
          scrollTo(std::move(scrollTo)),
          onTick(std::move(onTick)),
          onOpen(std::move(onOpen))
    {
    }

    const std::vector<Row>& rows() const { return box->rows; }

    std::shared_ptr<const RowsBox> box;
    /// Every row's height; none lets each row have its own.
    std::optional<double> rowHeight;
    /// When present it alone decides whether the rows changed.
    std::optional<RowsKey> rowsKey;
    /// Copied into every cell's fill, so that a new revision makes every refilled cell's value differ.
    long revision = 0;
    /// The highlighted row, in both directions.
    Binding<std::optional<ID>> chosen;
    /// Whether clicks and the arrow keys may highlight rows.
    bool selects = true;
    /// A row to bring into view, once for each new value.
    std::optional<ID> scrollTo;
    /// Space on the highlighted row.
    std::function<void(const ID&)> onTick;
    /// Return, keypad Enter and a double-click.
    std::function<void(const ID&)> onOpen;
};

} // namespace tessary::ui
