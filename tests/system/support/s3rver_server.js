#!/usr/bin/env node
// Runs s3rver (an S3-compatible server from npm) on 127.0.0.1 for the tests, as an object
// storage independent of the development service. It checks Signature V4 under one key pair.
//
//   node s3rver_server.js MODULE_FOLDER DATA_FOLDER ACCESS_KEY_ID SECRET_KEY BUCKET[,BUCKET...]
//
// MODULE_FOLDER holds node_modules/@20minutes/s3rver. Prints "listening PORT" once it serves;
// ends on SIGTERM or SIGINT.
'use strict'

const path = require('node:path')

const [moduleFolder, dataFolder, accessKeyId, secretKey, buckets] = process.argv.slice(2)
const packageFolder = path.join(moduleFolder, 'node_modules', '@20minutes', 's3rver')
const S3rver = require(packageFolder)
const { DUMMY_ACCOUNT } = require(path.join(packageFolder, 'lib', 'models', 'account'))

DUMMY_ACCOUNT.createKeyPair(accessKeyId, secretKey)
const server = new S3rver({
  address: '127.0.0.1',
  port: 0,
  silent: true,
  directory: dataFolder,
  vhostBuckets: false,
  configureBuckets: buckets.split(',').map((name) => ({ name })),
})

server.run((error, address) => {
  if (error) {
    console.error(error)
    process.exit(1)
  }
  console.log(`listening ${address.port}`)
})

const stop = () => server.close(() => process.exit(0))
process.on('SIGTERM', stop)
process.on('SIGINT', stop)
