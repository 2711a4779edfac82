/*
 * Keeps the process-wide list of open windows behind a mutex, plus two thread-local records: the
 * window the thread shows now and the ids it has registered. set_current_window must come before
 * REGISTRARVENTANA, which copies that window into the list and pushes its id; DESREGISTRARVENTANA
 * pops the last id and removes that entry.
 */
#include "outside/datos/windows_list.h"

#include <algorithm>

datos::OpenWindowsList VENTANASABIERTAS;

namespace datos {
namespace {
thread_local OpenWindow t_current;
thread_local std::vector<std::uint64_t> t_registered;   // ids this thread added, in order
}  // namespace

std::size_t OpenWindowsList::records() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

std::optional<OpenWindow> OpenWindowsList::get(std::size_t position) const {
    std::lock_guard lock(mutex_);
    // Positions start at 1, so 0 is refused before the subtraction below could wrap around.
    if (position == 0 || position > entries_.size()) return std::nullopt;
    return entries_[position - 1].window;
}

std::vector<OpenWindow> OpenWindowsList::snapshot() const {
    std::lock_guard lock(mutex_);
    std::vector<OpenWindow> out;
    out.reserve(entries_.size());
    for (const auto& e : entries_) out.push_back(e.window);
    return out;
}

std::uint64_t OpenWindowsList::add(OpenWindow window) {
    std::lock_guard lock(mutex_);
    // Ids keep rising even after clear(), so an old id cannot match a newer entry.
    const std::uint64_t id = next_id_++;
    entries_.push_back({id, std::move(window)});
    return id;
}

bool OpenWindowsList::remove(std::uint64_t id) {
    std::lock_guard lock(mutex_);
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (it == entries_.end()) return false;
    entries_.erase(it);
    return true;
}

void OpenWindowsList::clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
}

void set_current_window(std::int32_t thread, std::string_view procedure, std::string_view title) {
    t_current = {thread, std::string(title), std::string(procedure)};
}

const OpenWindow& current_window() { return t_current; }

}  // namespace datos

void REGISTRARVENTANA() {
    datos::t_registered.push_back(VENTANASABIERTAS.add(datos::t_current));
}

void DESREGISTRARVENTANA() {
    if (datos::t_registered.empty()) return;
    // The result is ignored because clear() may already have dropped the entry; the id is popped
    // either way, keeping the stack in step.
    VENTANASABIERTAS.remove(datos::t_registered.back());
    datos::t_registered.pop_back();
}
