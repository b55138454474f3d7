// DeskInfoClass: desk id and the program's data pointer.
#include "mirelle/desks/DeskInfoClass.h"

DeskInfoClass::DeskInfoClass() : id_(0), data_(nullptr) {}
DeskInfoClass::DeskInfoClass(unsigned long id) : id_(id), data_(nullptr) {}
unsigned long DeskInfoClass::deskID() { return id_; }
void DeskInfoClass::deskID(unsigned long id) { id_ = id; }
void *DeskInfoClass::data() { return data_; }
void DeskInfoClass::data(void *data) { data_ = data; }
