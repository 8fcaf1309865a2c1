/*
 * Ties each object to a shared cell that outlives it and tells whether it is still alive.
 * Constructors fill the cell and the destructor clears it, so a holder of the cell can detect
 * destruction. While objects are being copied, a context kept per thread can supply a ready-made
 * cell or map old cells to new ones.
 */
#include "Engine/Object.h"

#include <atomic>

#include "Engine/TypeName.h"
#include "Runtime.h"

namespace Engine {

namespace detail {

CopyContext& CurrentCopyContext() {
    thread_local CopyContext context;
    return context;
}

const std::shared_ptr<ObjectCell>* RemapCell(const std::shared_ptr<ObjectCell>& cell) {
    // Null means either that no copy is mapping cells or that this cell is not in the map. The
    // pointer refers into the map and must not outlive it.
    const auto* remap = CurrentCopyContext().remap;
    if (!remap) return nullptr;
    auto it = remap->find(cell.get());
    return it == remap->end() ? nullptr : &it->second;
}

void ThrowMissing(const char* typeName) {
    throw MissingReferenceException("The object of type '" + SimplifyTypeName(Demangle(typeName)) +
                                    "' has been destroyed but you are still trying to access it.");
}

static std::shared_ptr<ObjectCell> NewCell(Object* self) {
    auto& context = CurrentCopyContext();
    std::shared_ptr<ObjectCell> cell = context.adopt ? std::move(context.adopt) : std::make_shared<ObjectCell>();
    // An adopted cell serves one object; the next one built on this thread gets its own.
    context.adopt.reset();
    cell->object = self;
    cell->alive = true;
    return cell;
}

} // namespace detail

namespace {
// Starts at 1, which lets other code use 0 for no object.
std::atomic<int64_t> g_nextInstanceId{1};
}

Object::Object() : _cell(detail::NewCell(this)), _instanceId(g_nextInstanceId++) {}

// A copy takes the name and flags but has its own cell and id, so destroying one leaves references
// to the other intact.
Object::Object(const Object& other)
    : _name(other._name), _cell(detail::NewCell(this)), _instanceId(g_nextInstanceId++),
      _hideFlags(other._hideFlags) {}

Object::~Object() {
    _cell->alive = false;
    _cell->object = nullptr;
}

void Object::Destroy(Object* object, float delay) {
    if (IsMissing(object)) return;
    detail::Runtime::Get("Destroy").Destroy(object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (IsMissing(object)) return;
    detail::Runtime::Get("DestroyImmediate").DestroyImmediate(object);
}

void Object::DontDestroyOnLoad(Object* object) {
    if (IsMissing(object)) return;
    detail::Runtime::Get("DontDestroyOnLoad").DontDestroyOnLoad(object);
}

} // namespace Engine
