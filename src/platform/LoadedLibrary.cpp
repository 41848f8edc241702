/*
 * Opens the library with dlopen on construction and looks up functions with dlsym, keeping only
 * the first loader message as the problem.
 */
#include "platform/LoadedLibrary.h"

#include <dlfcn.h>

LoadedLibrary::LoadedLibrary(const char* fileName)
    : m_handle(::dlopen(fileName, RTLD_NOW | RTLD_LOCAL))
{
    if (!m_handle)
        m_problem = QString::fromLocal8Bit(::dlerror());
}

void* LoadedLibrary::symbol(const char* name, bool required)
{
    if (!m_handle)
        return nullptr;
    void* found = ::dlsym(m_handle, name);
    // A missing optional function never sets the problem.
    if (!found && required && m_problem.isEmpty())
        m_problem = QString::fromLocal8Bit(::dlerror());
    return found;
}
