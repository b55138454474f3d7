// SoUnknownEngine: an engine of an unregistered class, kept as read.
// Defines SoUnknownEngine::initClass, getClassTypeId, getTypeId,
// createInstance, the constructor and destructor, setClassName,
// getClassName, getFieldData, getOutputData, getFileFormatName,
// readInstance, writeInstance, evaluate, addInput and addOutput.
#include "glossel/manips/SoUnknownEngine.h"

#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/engines/SoOutputData.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoField.h>
#include <Inventor/fields/SoFieldData.h>
#include <string>
#include <utility>
#include <vector>

SoType SoUnknownEngine::classTypeId STATIC_SOTYPE_INIT;

struct SoUnknownEngine::Parts {
  SbName className{"UnknownEngine"};
  SoFieldData inputs;
  SoEngineOutputData outputs;
  std::vector<std::pair<SbName, SoField *>> inputList;  // owned fields
  std::vector<std::pair<SbName, SoEngineOutput *>> outputList;  // owned
  std::vector<SoType> outputTypes;
};

void SoUnknownEngine::initClass(void) {
  if (SoUnknownEngine::classTypeId != SoType::badType()) return;
  SoUnknownEngine::classTypeId = SoType::createType(
      SoEngine::getClassTypeId(), SbName("UnknownEngine"), &SoUnknownEngine::createInstance);
}

SoType SoUnknownEngine::getClassTypeId(void) { return SoUnknownEngine::classTypeId; }

SoType SoUnknownEngine::getTypeId(void) const { return SoUnknownEngine::classTypeId; }

void *SoUnknownEngine::createInstance(void) { return new SoUnknownEngine; }

SoUnknownEngine::SoUnknownEngine(void) : parts(new Parts) { this->isBuiltIn = FALSE; }

SoUnknownEngine::~SoUnknownEngine(void) {
  for (auto &o : this->parts->outputList) delete o.second;
  for (auto &f : this->parts->inputList) delete f.second;
  delete this->parts;
}

void SoUnknownEngine::setClassName(const char *name) {
  this->parts->className = SbName(name ? name : "");
}

const char *SoUnknownEngine::getClassName(void) const {
  return this->parts->className.getString();
}

const SoFieldData *SoUnknownEngine::getFieldData(void) const { return &this->parts->inputs; }

const SoEngineOutputData *SoUnknownEngine::getOutputData(void) const {
  return &this->parts->outputs;
}

const char *SoUnknownEngine::getFileFormatName(void) const {
  return this->parts->className.getLength() > 0 ? this->parts->className.getString()
                                                : "UnknownEngine";
}

void SoUnknownEngine::evaluate(void) {}

namespace {

bool isFieldType(const SoType &t) {
  return !t.isBad() && t.isDerivedFrom(SoField::getClassTypeId()) && t.canCreateInstance();
}

// "[ type name, type name ]": the pairs in order.
bool readDescriptionList(SoInput *in, std::vector<std::pair<SbName, SbName>> &out) {
  char c;
  if (!in->read(c) || c != '[') return false;
  if (!in->read(c)) return false;
  if (c == ']') return true;
  in->putBack(c);
  for (;;) {
    SbName type, name;
    if (!in->read(type, TRUE) || !in->read(name, TRUE)) return false;
    out.emplace_back(type, name);
    if (!in->read(c)) return false;
    if (c == ']') return true;
    if (c != ',') return false;
  }
}

}  // namespace

SbBool SoUnknownEngine::addInput(const SbName &type, const SbName &name) {
  const SoType t = SoType::fromName(type);
  if (!isFieldType(t) || name.getLength() == 0) return FALSE;
  for (auto &f : this->parts->inputList)
    if (f.first == name) return FALSE;
  SoField *field = static_cast<SoField *>(t.createInstance());
  if (field == NULL) return FALSE;
  field->setContainer(this);
  this->parts->inputList.emplace_back(name, field);
  this->parts->inputs.addField(this, name.getString(), field);
  return TRUE;
}

SbBool SoUnknownEngine::addOutput(const SbName &type, const SbName &name) {
  const SoType t = SoType::fromName(type);
  if (!isFieldType(t) || name.getLength() == 0) return FALSE;
  for (auto &o : this->parts->outputList)
    if (o.first == name) return FALSE;
  SoEngineOutput *output = new SoEngineOutput;
  output->setContainer(this);
  this->parts->outputList.emplace_back(name, output);
  this->parts->outputTypes.push_back(t);
  this->parts->outputs.addOutput(this, name.getString(), output, t);
  return TRUE;
}

SbBool SoUnknownEngine::readInstance(SoInput *in, unsigned short flags) {
  if (in->isBinary()) return inherited::readInstance(in, flags);
  for (const char *keyword : {"inputs", "outputs"}) {
    SbName word;
    if (!in->read(word, TRUE)) break;
    if (word != SbName(keyword)) {
      in->putBack(word.getString());
      continue;
    }
    std::vector<std::pair<SbName, SbName>> list;
    if (!readDescriptionList(in, list)) {
      SoReadError::post(in, "Bad %s description of \"%s\"", keyword, this->getFileFormatName());
      return FALSE;
    }
    const bool inputs = keyword[0] == 'i';
    for (auto &entry : list) {
      const SbBool ok = inputs ? this->addInput(entry.first, entry.second)
                               : this->addOutput(entry.first, entry.second);
      if (!ok) {
        SoReadError::post(in, "Bad %s \"%s %s\" of \"%s\"", inputs ? "input" : "output",
                          entry.first.getString(), entry.second.getString(),
                          this->getFileFormatName());
        return FALSE;
      }
    }
  }
  SbBool notBuiltIn = FALSE;
  return this->parts->inputs.read(in, this, TRUE, notBuiltIn);
}

void SoUnknownEngine::writeInstance(SoOutput *out) {
  if (this->writeHeader(out, FALSE, TRUE)) return;
  if (out->getStage() == SoOutput::WRITE && !out->isBinary()) {
    for (int pass = 0; pass < 2; ++pass) {
      const std::size_t n = pass == 0 ? this->parts->inputList.size() : this->parts->outputList.size();
      out->indent();
      out->write(pass == 0 ? "inputs [" : "outputs [");
      for (std::size_t i = 0; i < n; ++i) {
        const SbName &name =
            pass == 0 ? this->parts->inputList[i].first : this->parts->outputList[i].first;
        const SoType type = pass == 0 ? this->parts->inputList[i].second->getTypeId()
                                      : this->parts->outputTypes[i];
        out->write(i == 0 ? " " : ", ");
        out->write(type.getName().getString());
        out->write(' ');
        out->write(name.getString());
      }
      out->write(" ]\n");
    }
  }
  this->parts->inputs.write(out, this);
  this->writeFooter(out);
}
