/*
 * Enters WinMain with null handles and returns its exit code.
 */
#include "framework/framework.h"

int main() { return WinMain(nullptr, nullptr, nullptr, 1); }
