/* Marks the names libTonvox.so exports; clients see the same declarations. */
#ifndef TONVOX_EXPORT_H
#define TONVOX_EXPORT_H

#if defined(__GNUC__)
#define TONVOX_VISIBLE __attribute__((visibility("default")))
#else
#define TONVOX_VISIBLE
#endif

#endif
