/*
 * Starts a thread whose run() is empty; the destructor waits for it to end.
 */
#include "conversion/gpuacceleratordetector.h"

GPUAcceleratorDetector::GPUAcceleratorDetector(QObject *parent) : QThread(parent) {}

GPUAcceleratorDetector::~GPUAcceleratorDetector()
{
    wait();
}

void GPUAcceleratorDetector::startTest()
{
    start(QThread::InheritPriority);
}
