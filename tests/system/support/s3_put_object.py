#!/usr/bin/python3
"""Puts one file into S3-compatible object storage with boto3, as an independent S3 client.

Region us-east-1, path-style addressing, Signature V4. Exits 0 when the object was stored;
otherwise prints the service's error code (or the client's error), also into the error file when
one is named, and exits 1.
"""

import argparse
import sys

import boto3
import botocore.config
import botocore.exceptions


def client_config():
    options = {
        "region_name": "us-east-1",
        "signature_version": "s3v4",
        "s3": {"addressing_style": "path"},
        "retries": {"max_attempts": 1},
    }
    # Newer botocore sends checksummed aws-chunked bodies unless told to add checksums only
    # where an operation needs them; older ones know neither the option nor such bodies.
    try:
        return botocore.config.Config(request_checksum_calculation="when_required", **options)
    except TypeError:
        return botocore.config.Config(**options)


def parse(arguments):
    parser = argparse.ArgumentParser(description=__doc__)
    for name in ("endpoint_url", "access_key_id", "secret_key", "bucket", "key", "file"):
        parser.add_argument(name)
    parser.add_argument("--content-type")
    parser.add_argument("--error-file")
    return parser.parse_args(arguments)


def put(options):
    client = boto3.client(
        "s3",
        endpoint_url=options.endpoint_url,
        aws_access_key_id=options.access_key_id,
        aws_secret_access_key=options.secret_key,
        config=client_config(),
    )
    with open(options.file, "rb") as body:
        data = body.read()
    extra = {"ContentType": options.content_type} if options.content_type else {}
    try:
        client.put_object(Bucket=options.bucket, Key=options.key, Body=data, **extra)
    except botocore.exceptions.ClientError as error:
        return error.response.get("Error", {}).get("Code", "Unknown")
    except botocore.exceptions.BotoCoreError as error:
        return type(error).__name__
    return None


def main(arguments):
    options = parse(arguments)
    error = put(options)
    if error is None:
        return 0
    print(error)
    if options.error_file:
        with open(options.error_file, "w", encoding="utf-8") as out:
            out.write(error)
    return 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
